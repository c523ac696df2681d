#include "glidepad/skin_name_native.h"

#include "glidepad/skin/float_skin_info.h"
#include "glidepad/skin/float_skin_mgr.h"

namespace rz {

SQInteger CppGetSkinName(HSQUIRRELVM vm) {
    FloatSkinInfo info;
    KFloatSkinMgr::Instance().GetCurrentSkin(info);
    xr::PushString(vm, info.id.c_str());
    return 1;
}

}  // namespace rz
