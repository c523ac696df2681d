// The software detector as a stand-in. It knows the programs listed in "tramvek.ini" beside it,
// section [software], one "file name=category" line each (category 7: office software). A
// request's record matches a listed program by the MD5 of its file name; the answer says the
// program is installed, and running when a process of that name runs now. Unlisted programs get
// no answer. Answers are delivered on the caller's thread before the request returns.
#include "common/handle.h"
#include "common/md5.h"
#include "common/module_path.h"
#include "common/text.h"
#include "common/win.h"

#include "suite/tramvek.h"

#include <tlhelp32.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kInstalled = 0x100;

struct Program {
    std::string name;  // lower case, UTF-8
    rz::KMd5::Digest nameMd5;
    uint32_t category;
};

std::vector<Program> ListedPrograms() {
    const std::wstring file = rz::GetModuleDir(rz::GetCurrentModule()) + L"tramvek.ini";
    std::vector<wchar_t> section(32768);
    const DWORD length = ::GetPrivateProfileSectionW(L"software", section.data(), DWORD(section.size()), file.c_str());
    std::vector<Program> programs;
    for (const wchar_t* line = section.data(); line < section.data() + length && *line; line += wcslen(line) + 1) {
        const std::wstring entry = line;
        const size_t equals = entry.find(L'=');
        if (equals == 0 || equals == std::wstring::npos) continue;
        const std::string name = rz::WideToUtf8(rz::LowerCase(entry.substr(0, equals)));
        programs.push_back({name, rz::KMd5::Of(name), uint32_t(_wtoi(entry.c_str() + equals + 1))});
    }
    return programs;
}

// Lower-case file names of the running processes.
std::set<std::wstring> RunningNames() {
    std::set<std::wstring> names;
    rz::UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return names;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry))
        names.insert(rz::LowerCase(entry.szExeFile));
    return names;
}

long Answer(const tramvek::SoftRequest* request) {
    if (!request || request->type != tramvek::kSoftQueryRequest || !request->records || !request->callback)
        return E_INVALIDARG;
    const std::vector<Program> programs = ListedPrograms();
    const std::set<std::wstring> running = RunningNames();
    const int count = request->count;
    std::vector<tramvek::SoftInfo> infos(count);
    std::vector<tramvek::SoftAnswerItem> items(count);
    for (int i = 0; i < count; ++i) {
        const tramvek::SoftRequestRecord record = request->records[i];
        items[i] = {record.index, 1, nullptr};
        for (const Program& program : programs) {
            if (std::memcmp(program.nameMd5.data(), record.nameMd5, sizeof(record.nameMd5)) != 0) continue;
            const bool isRunning = running.count(rz::Utf8ToWide(program.name)) != 0;
            infos[i] = {kInstalled | (isRunning ? tramvek::kStateRunning : 0u),
                        0,
                        program.category,
                        program.name.c_str(),
                        0,
                        nullptr,
                        nullptr,
                        nullptr};
            items[i] = {record.index, 0, &infos[i]};
            break;
        }
    }
    request->callback->OnResult(items.data(), count);
    return S_OK;
}

class Detector : public tramvek::IDetector {
public:
    void Reserved0() override {}
    void Reserved1() override {}
    void Reserved2() override {}
    long Init(int) override { return S_OK; }
    long Uninit(int) override { return S_OK; }
    long Query(const tramvek::SoftRequest* request) override { return Answer(request); }
    long QueryAsync(const tramvek::SoftRequest* request, int) override { return Answer(request); }
};

class ClassObject : public tramvek::IClassObject {
public:
    void Reserved0() override {}
    void Reserved1() override {}
    void Reserved2() override {}
    long Init(int) override { return S_OK; }
    long Uninit(int) override { return S_OK; }
    long CreateInstance(const GUID* interfaceId, void** out) override {
        if (!interfaceId || !out) return E_POINTER;
        *out = ::IsEqualGUID(*interfaceId, tramvek::kDetectorId) ? &m_detector : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }

private:
    Detector m_detector;
};

ClassObject g_classObject;

}  // namespace

// Exported as "QVDllGetClassObject" (see the .def file).
extern "C" long __stdcall TramvekGetClassObject(const GUID* classId, const GUID* interfaceId, void** out) {
    if (!classId || !interfaceId || !out) return E_POINTER;
    *out = nullptr;
    if (!::IsEqualGUID(*classId, tramvek::kClassId)) return CLASS_E_CLASSNOTAVAILABLE;
    if (!::IsEqualGUID(*interfaceId, tramvek::kClassObjectId)) return E_NOINTERFACE;
    *out = &g_classObject;
    return S_OK;
}
