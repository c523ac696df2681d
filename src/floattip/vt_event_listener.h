// What the pop channel's rule watcher tells the controller of its scene, on the watcher's thread.
#pragma once

#include <set>
#include <string>

class PopContentRule;

namespace VtEventListener {

class Notify {
public:
    // Slot 0: a rule of the watched scene was downloaded, and it loads.
    virtual void NewRuleDownloaded(const PopContentRule& rule) = 0;
    // Slot 1: rules of the watched scene were withdrawn; the set holds their ids.
    virtual void RulesWithdrawn(const std::set<std::wstring>& ruleIds) = 0;

protected:
    ~Notify() = default;
};

}  // namespace VtEventListener
