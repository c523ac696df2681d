// The condition engine as a stand-in. A rule file holds one word, "yes" or "no" (blanks and case
// aside): the verdict that the rule object answers. Any other content fails to load.
#include "common/text.h"
#include "common/win.h"

#include "suite/starnolt.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr intptr_t kEngineHandle = 1;

// Outlives each load: the engine hands out a pointer to its one rule object, and a later load
// changes the verdict behind that pointer.
class RuleObject : public starnolt::IRuleObject {
public:
    void Reserved0() override {}
    void Reserved1() override {}
    void Reserved2() override {}
    void Reserved3() override {}
    void Reserved4() override {}
    void Reserved5() override {}
    int IsRecommended() override { return m_verdict.load(); }

    void SetVerdict(bool verdict) { m_verdict = verdict ? 1 : 0; }

private:
    // Atomic so that one thread may ask while another stores a new verdict; it reads 0, a no,
    // until the first load.
    std::atomic<int> m_verdict{0};
};

// The verdict of a rule file's text: 1 yes, 0 no, -1 neither.
int ParseVerdict(std::string text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    size_t start = 0;
    while (start < text.size() && blank(text[start])) ++start;
    // Only the ends are trimmed: " Yes\r\n" becomes "yes" and gives 1, while "yes no" keeps its
    // inner blank and gives -1. For an empty or blank text `start` equals the size, which substr
    // allows, and the empty word gives -1 too.
    const std::wstring word = rz::LowerCase(rz::Utf8ToWide(text.substr(start)));
    if (word == L"yes") return 1;
    if (word == L"no") return 0;
    return -1;
}

class Engine : public starnolt::IEngine {
public:
    intptr_t Initialize(int, int, intptr_t) override {
        m_started = true;
        return kEngineHandle;
    }
    // The rule object keeps its last verdict, but HasRules and GetRuleObject report no rules until
    // Initialize and then a successful LoadFile have run again.
    void UnInitialize() override {
        m_started = false;
        m_loaded = false;
    }
    void Reserved2() override {}
    void Reserved3() override {}
    void Reserved4() override {}
    int IsSupported(const wchar_t* operation) override {
        if (!operation) return 0;
        const std::wstring name = operation;
        return name == starnolt::kInitialize || name == starnolt::kUnInitialize || name == starnolt::kLoad ||
               name == starnolt::kIsRecommanded;
    }
    int HasRules(int kind) override { return kind == starnolt::kFileRules && m_loaded ? 1 : 0; }
    void Reserved7() override {}
    void Reserved8() override {}
    // Needs Initialize first. Every failure returns before the verdict is stored, so rules from an
    // earlier load stay in force.
    int LoadFile(const wchar_t* path, int) override {
        if (!m_started || !path) return 0;
        std::ifstream file(std::filesystem::path(path), std::ios::binary);
        if (!file) return 0;
        const int verdict = ParseVerdict(std::string(std::istreambuf_iterator<char>(file), {}));
        if (verdict < 0) return 0;
        m_rules.SetVerdict(verdict == 1);
        m_loaded = true;
        return 1;
    }
    starnolt::IRuleObject* GetRuleObject(int) override { return m_loaded ? &m_rules : nullptr; }

private:
    bool m_started = false;
    bool m_loaded = false;
    RuleObject m_rules;
};

Engine g_engine;

}  // namespace

// Exported as "GetInterface" (see the .def file).
extern "C" long __stdcall StarnoltGetInterface(const GUID* classId, void** engine) {
    // A null argument returns before `*engine` is written, while an unknown class id does set it
    // to null. The pointer given out is to a static object, which the caller must not delete.
    if (!classId || !engine) return E_POINTER;
    *engine = ::IsEqualGUID(*classId, starnolt::kEngineClassId) ? &g_engine : nullptr;
    return *engine ? S_OK : CLASS_E_CLASSNOTAVAILABLE;
}
