// The ball's side of the tips' action notices, recorded: each notice as "tip action".
#pragma once

#include "common/tip_action_notify.h"

#include <string>
#include <vector>

namespace rz::test {

class RecordingTipNotify : public ITipActionNotify {
public:
    void OnTipAction(const wchar_t* tip, const wchar_t* action) override {
        calls.push_back(std::wstring(tip) + L" " + action);
    }
    std::vector<std::wstring> calls;
};

}  // namespace rz::test
