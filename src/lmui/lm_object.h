// The attribute-reading base of every element of the library's XML documents: styles, skins and
// every window load themselves by having each attribute handed to SetAttribute.
#pragma once

#include "common/win.h"

#include <cstring>

class TiXmlElement;

class CLmObject {
public:
    CLmObject() = default;
    CLmObject(const CLmObject&) = delete;
    CLmObject& operator=(const CLmObject&) = delete;
    virtual ~CLmObject() = default;

    // True when `tag` is this class's own tag; a base class's tag does not count.
    virtual bool IsClass(const char* tag) const { return tag && std::strcmp(tag, GetObjectClass()) == 0; }
    virtual const char* GetObjectClass() const = 0;
    // Hands every attribute to SetAttribute in document order, then OnAttributesLoaded.
    virtual BOOL Load(const TiXmlElement* element);
    virtual void OnAttributesLoaded() {}
    // S_OK when the name is the class's own. A subclass asks its base first, so it can never take
    // over a name that a base class knows.
    virtual HRESULT SetAttribute(const char* name, const char* value, BOOL loading);
};
