/*
 * Loads an object from an XML element through virtual calls; a name that SetAttribute refuses does
 * not stop the load.
 */
#include "lmui/lm_object.h"

#include <tinyxml.h>

BOOL CLmObject::Load(const TiXmlElement* element) {
    if (!element) return FALSE;
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
        SetAttribute(a->Name(), a->Value(), TRUE);
    OnAttributesLoaded();
    return TRUE;
}

HRESULT CLmObject::SetAttribute(const char*, const char*, BOOL) { return E_FAIL; }
