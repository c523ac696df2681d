#include "common/mendor/file_write_fix.h"
#include "common/mendor/http_stream_write.h"
#include "common/mendor/write_mem_http_file_fix.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace rz;
using suite::mendor::IFixHttpWrite;

namespace {

TEST(ResponseSinks, AnswerQueriesAndDeleteThemselvesWithTheLastReference) {
    bool* deleted = new bool(false);
    struct Probe final : IUnknownImpl<Probe, IFixHttpWrite> {
        explicit Probe(bool* flag) : flag(flag) {}
        ~Probe() { *flag = true; }
        long STDMETHODCALLTYPE Write(const void*, unsigned long) override { return 0; }
        const void* STDMETHODCALLTYPE Data() override { return nullptr; }
        unsigned long STDMETHODCALLTYPE Size() override { return 0; }
        void STDMETHODCALLTYPE Destroy() override { delete this; }
        bool* flag;
    };
    auto* probe = new Probe(deleted);
    probe->AddRef();
    void* out = nullptr;
    EXPECT_EQ(probe->QueryInterface(IFixHttpWrite::kId, &out), S_OK);
    EXPECT_EQ(out, static_cast<IFixHttpWrite*>(probe));
    EXPECT_EQ(probe->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(probe->QueryInterface(suite::mendor::IFixProxy::kId, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(probe->QueryInterface(IID_IUnknown, nullptr), E_INVALIDARG);
    EXPECT_EQ(probe->Release(), 2u);
    EXPECT_EQ(probe->Release(), 1u);
    EXPECT_FALSE(*deleted);
    probe->Release();
    EXPECT_TRUE(*deleted);
    delete deleted;
}

TEST(ResponseSinks, CollectTheBody) {
    std::string memory;
    RefPtr<IFixHttpWrite> toMemory(new KWriteMemHttpFileFix(memory));
    toMemory->Write("ab", 2);
    toMemory->Write("cd", 2);
    EXPECT_EQ(memory, "abcd");
    EXPECT_EQ(toMemory->Size(), 0u);

    mendor::HttpStreamBuffer buffer;
    RefPtr<IFixHttpWrite> toBlock(new mendor::KHttpStreamWrite(buffer));
    const std::string kilobyte(1000, 'x');
    const struct {
        size_t bytes;
        size_t capacity;
    } steps[] = {{10, 1034}, {1000, 1034}, {100, 100 + 1024 + 1034}};
    size_t length = 0;
    for (const auto& step : steps) {
        toBlock->Write(kilobyte.data(), static_cast<unsigned long>(step.bytes));
        length += step.bytes;
        EXPECT_EQ(buffer.capacity, step.capacity) << step.bytes;
        EXPECT_EQ(toBlock->Size(), length);
    }
    EXPECT_EQ(std::string(buffer.data.get(), buffer.length), std::string(length, 'x'));
    EXPECT_EQ(toBlock->Data(), buffer.data.get());
}

TEST(ResponseSinks, CountWhatAFileCouldNotTake) {
    const std::wstring folder = std::filesystem::temp_directory_path().wstring();
    RefPtr<KFileWriteFix> missing(new KFileWriteFix((folder + L"\\no_such_folder\\x.bin").c_str()));
    missing->Write("abc", 3);
    EXPECT_EQ(missing->Size(), 3u);
    EXPECT_FALSE(missing->Finish());

    const std::wstring path = folder + L"\\sink_file.bin";
    RefPtr<KFileWriteFix> file(new KFileWriteFix(path.c_str()));
    file->Write("abc", 3);
    EXPECT_TRUE(file->Finish());
    EXPECT_EQ(std::filesystem::file_size(path), 3u);
    ::DeleteFileW(path.c_str());
}

}  // namespace
