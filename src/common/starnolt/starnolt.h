// Holder of the condition engine: loads the library, starts and stops the engine, asks which
// operations it offers, and loads a rule file whose recommendation the rule object then answers.
#pragma once

#include "common/handle.h"

#include "suite/starnolt.h"

#include <cstdint>
#include <string>

class Starnolt {
public:
    Starnolt() = default;
    Starnolt(const Starnolt&) = delete;
    Starnolt& operator=(const Starnolt&) = delete;
    ~Starnolt() { Uninit(); }

    // Loads `libraryPath` (empty: "starnolt.dll" beside the host executable) and starts the engine
    // with `parameter`; the engine handle, 0 on any failure. Started once: a later call answers
    // the handle it has.
    intptr_t Init(const std::wstring& libraryPath, intptr_t parameter);
    // Stops the engine and frees the library.
    void Uninit();
    // Whether the engine offers the operation `name`.
    [[nodiscard]] bool GetInterface(const wchar_t* name) const;
    // Takes the rules of the loaded file; true while rules are kept. Rules kept by an earlier call
    // stay when the engine has none now.
    bool Load();
    // Whether the engine offers `name` and rules are kept.
    [[nodiscard]] bool IsRecommended(const wchar_t* name) const;
    // Reads a rule file into the engine; true on success.
    bool LoadFile(const std::wstring& path);
    // The kept rules' verdict; false without rules.
    [[nodiscard]] bool IsRuleRecommended() const;

private:
    intptr_t m_handle = 0;
    rz::UniqueModule m_module;
    starnolt::IEngine* m_engine = nullptr;
    starnolt::IRuleObject* m_rules = nullptr;
};
