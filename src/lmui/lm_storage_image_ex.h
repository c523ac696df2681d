// A file picture with an alpha of its own ("storageimageex").
#pragma once

#include "lmui/lm_storage_image.h"

class CLmStorageImageEx : public CLmStorageImage {
public:
    const char* GetObjectClass() const override { return "storageimageex"; }
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;

protected:
    void PaintFile(HDC dc) override;

private:
    int m_alpha = 255;
};
