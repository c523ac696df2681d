// The fuzz soak: feeds damaged copies of valid samples to every reader of outside data, built with
// undefined-behaviour traps and the library's assertions. A crash, a trap, a failed assertion, an
// input that runs past its time limit, or a wrong answer is a finding: the round prints its seed
// and the input's number, saves the input beside the others found, and stops.
//
//   soak_fuzz --root DIR --suite DIR --out DIR [--seed N] [--count N] [--first N]
//             [--limit-ms N] [--reader NAME]... [--corpus DIR]
//
// A corpus holds inputs that once were findings, fed first as they are: each file's name starts
// with its reader's name and a "-".
// Paths starting with "/" are read as paths of the Unix root, drive Z:. Exit codes: 0 nothing found,
// 1 a wrong answer, 2 a crash, trap or assertion, 3 an input past its time limit, 4 bad arguments.
#include "common/text.h"
#include "common/win.h"
#include "fuzz_rounds.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum Exit : int { kClean = 0, kWrongAnswer = 1, kCrash = 2, kHang = 3, kUsage = 4 };

// The input being fed, for the handlers that report it.
struct Current {
    const char* reader = "";
    uint64_t seed = 0;
    uint64_t index = 0;
    const std::string* input = nullptr;
    fs::path out;
};
Current g_current;
std::atomic<bool> g_feeding{false};
std::atomic<uint64_t> g_fedAt{0};  // milliseconds since start of the input being fed
std::atomic<bool> g_reported{false};

uint64_t NowMs() {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Saves the input and names it; the first report wins and ends the process.
[[noreturn]] void Report(const char* what, int code) {
    if (!g_reported.exchange(true)) {
        const std::wstring name = rz::Format(L"%s-%llu-%llu.bin", rz::Utf8ToWide(g_current.reader).c_str(),
                                             (unsigned long long)g_current.seed, (unsigned long long)g_current.index);
        const fs::path path = g_current.out / name;
        if (g_current.input) {
            if (FILE* f = _wfopen(path.c_str(), L"wb")) {
                std::fwrite(g_current.input->data(), 1, g_current.input->size(), f);
                std::fclose(f);
            }
        }
        std::fprintf(stdout, "FINDING %s: reader %s, seed %llu, input %llu, saved as %s\n", what, g_current.reader,
                     (unsigned long long)g_current.seed, (unsigned long long)g_current.index,
                     rz::WideToUtf8(path.wstring()).c_str());
        std::fflush(stdout);
    }
    ::TerminateProcess(::GetCurrentProcess(), UINT(code));
    std::_Exit(code);
}

LONG WINAPI OnUnhandled(EXCEPTION_POINTERS* info) {
    // The address as an offset into its image, for addr2line with the image's base added.
    const EXCEPTION_RECORD* record = info ? info->ExceptionRecord : nullptr;
    const void* address = record ? record->ExceptionAddress : nullptr;
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         static_cast<LPCWSTR>(address), &module);
    wchar_t image[MAX_PATH] = L"?";
    if (module) ::GetModuleFileNameW(module, image, MAX_PATH);
    char what[MAX_PATH + 96];
    std::snprintf(what, sizeof what, "exception 0x%08lX at %s+0x%llX", record ? record->ExceptionCode : 0ul,
                  rz::WideToUtf8(fs::path(image).filename().wstring()).c_str(),
                  (unsigned long long)(reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(module)));
    Report(what, kCrash);
}

void OnAbort(int) { Report("abort (a failed assertion)", kCrash); }

void OnTerminate() { Report("terminate (an exception left the reader)", kCrash); }

void Watch(uint64_t limitMs) {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (g_feeding && NowMs() - g_fedAt > limitMs) Report("time limit", kHang);
    }
}

fs::path WindowsPath(const std::wstring& argument) {
    if (!argument.empty() && argument[0] == L'/') return fs::path(L"Z:" + argument).make_preferred();
    return fs::path(argument).make_preferred();
}

int Usage(const char* why) {
    std::fprintf(stderr,
                 "soak_fuzz: %s\nusage: soak_fuzz --root DIR --suite DIR --out DIR [--seed N] [--count N] "
                 "[--first N] [--limit-ms N] [--reader NAME]... [--corpus DIR]\n",
                 why);
    return kUsage;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    soak::Folders folders;
    fs::path out;
    uint64_t seed = 1, count = 1000, first = 0, limitMs = 10000;
    std::vector<std::string> only;
    fs::path corpus;
    for (int i = 1; i < argc; ++i) {
        const std::wstring option = argv[i];
        if (i + 1 >= argc) return Usage("an option lacks its value");
        const std::wstring value = argv[++i];
        if (option == L"--root")
            folders.root = WindowsPath(value);
        else if (option == L"--suite")
            folders.suite = WindowsPath(value);
        else if (option == L"--out")
            out = WindowsPath(value);
        else if (option == L"--seed")
            seed = std::wcstoull(value.c_str(), nullptr, 10);
        else if (option == L"--count")
            count = std::wcstoull(value.c_str(), nullptr, 10);
        else if (option == L"--first")
            first = std::wcstoull(value.c_str(), nullptr, 10);
        else if (option == L"--limit-ms")
            limitMs = std::wcstoull(value.c_str(), nullptr, 10);
        else if (option == L"--reader")
            only.push_back(rz::WideToUtf8(value));
        else if (option == L"--corpus")
            corpus = WindowsPath(value);
        else
            return Usage("unknown option");
    }
    if (folders.root.empty() || folders.suite.empty() || out.empty())
        return Usage("--root, --suite and --out are needed");
    std::error_code error;
    fs::create_directories(out, error);
    folders.scratch = fs::temp_directory_path(error) / rz::Format(L"kgp-fuzz-%lu", ::GetCurrentProcessId());
    fs::remove_all(folders.scratch, error);
    fs::create_directories(folders.scratch, error);
    g_current.out = out;
    g_current.seed = seed;

    // Room for the handler when the stack itself overflowed.
    ULONG guarantee = 64 * 1024;
    ::SetThreadStackGuarantee(&guarantee);
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    ::SetUnhandledExceptionFilter(OnUnhandled);
    std::signal(SIGABRT, OnAbort);
    std::set_terminate(OnTerminate);
    std::thread(Watch, limitMs).detach();

    soak::PreparePages();
    int status = kClean;
    if (!corpus.empty()) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(corpus, error))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string name = rz::WideToUtf8(file.filename().wstring());
            const auto round = std::find_if(soak::Rounds().begin(), soak::Rounds().end(), [&](const soak::Round& r) {
                return name.rfind(std::string(r.name) + "-", 0) == 0;
            });
            if (round == soak::Rounds().end()) continue;
            std::ifstream in(file, std::ios::binary);
            const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            g_current.reader = round->name;
            g_current.index = 0;
            g_current.input = &input;
            std::string fault;
            g_fedAt = NowMs();
            g_feeding = true;
            (void)round->feed(input, folders, fault);
            g_feeding = false;
            if (!fault.empty()) {
                std::printf("%s (%s)\n", fault.c_str(), name.c_str());
                Report("wrong answer", kWrongAnswer);
            }
        }
        g_current.input = nullptr;
        std::printf("corpus   %zu inputs fed\n", files.size());
    }
    for (const soak::Round& round : soak::Rounds()) {
        if (!only.empty() && std::find(only.begin(), only.end(), round.name) == only.end()) continue;
        const std::vector<std::string> samples = round.samples(folders);
        if (samples.empty()) {
            std::printf("%-8s no samples found\n", round.name);
            status = kUsage;
            continue;
        }
        g_current.reader = round.name;
        uint64_t accepted = 0, longestMs = 0;
        const uint64_t start = NowMs();
        for (uint64_t index = first; index < first + count; ++index) {
            const std::string input = soak::MakeInput(seed, round.name, index, samples, round.hints);
            g_current.index = index;
            g_current.input = &input;
            std::string fault;
            g_fedAt = NowMs();
            g_feeding = true;
            accepted += round.feed(input, folders, fault) ? 1 : 0;
            g_feeding = false;
            longestMs = std::max(longestMs, NowMs() - g_fedAt);
            if (!fault.empty()) {
                std::printf("%s\n", fault.c_str());
                Report("wrong answer", kWrongAnswer);
            }
        }
        g_current.input = nullptr;
        std::printf("%-8s %zu samples, inputs %llu to %llu, %llu accepted, %.1f s, longest input %llu ms\n", round.name,
                    samples.size(), (unsigned long long)first, (unsigned long long)(first + count - 1),
                    (unsigned long long)accepted, double(NowMs() - start) / 1000, (unsigned long long)longestMs);
        std::fflush(stdout);
    }
    fs::remove_all(folders.scratch, error);
    return status;
}
