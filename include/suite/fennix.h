// The suite's utility library fennix.dll. Its class object (suite/class_object.h) receives the
// product configuration through Initialize and then translates web addresses for that product.
#pragma once

#include "suite/class_object.h"

namespace rz {

// Which product the library works for. The texts stay owned by the configuration object.
class IProductConfig {
public:
    virtual int GetConfigVersion() = 0;
    virtual const wchar_t* GetDataPath() = 0;
    virtual const wchar_t* GetInstallPath() = 0;
    virtual int GetProductId() = 0;

protected:
    ~IProductConfig() = default;
};

class IDomainTransfer : public suite::IClassObject {
public:
    // Receives the answer of one translation.
    class IFuncCallBack {
    public:
        virtual void SetResult(const wchar_t* text) = 0;
        virtual void SetExtra(const wchar_t* text) = 0;

    protected:
        ~IFuncCallBack() = default;
    };

    // Non-zero when the address was translated; the translation went to `callback`.
    virtual int TransferUrl(const wchar_t* address, IFuncCallBack* callback) = 0;
};

}  // namespace rz
