/*
 * Provides, for each reader, the valid samples to damage and the function that feeds it one input;
 * Rounds() ties these together under the reader's name. A feeder returns whether the reader
 * accepted the input, and fills `fault` when an answer contradicts itself or an archive item lands
 * outside its folder. Crashes, traps and hangs are left to the caller's handlers. Feeders share
 * fixed file names in the scratch folder, and the page feeders share g_pageRun, so inputs must be
 * fed one at a time. PreparePages comes before the first page or script.
 */
#include "fuzz_rounds.h"

#include "common/base64.h"
#include "common/bundle.h"
#include "common/gdiplus.h"
#include "common/ini/ini_file.h"
#include "common/ini/ini_wrap_ex.h"
#include "common/ini/ini_wrapper.h"
#include "common/lm_json.h"
#include "common/skin/skin_package.h"
#include "common/text.h"
#include "common/whole_file.h"
#include "common/xml/xml_wrapper.h"
#include "common/zip_archive.h"
#include "page.h"
#include "pellix/frame.h"
#include "pellix/param_bag.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

namespace soak {
namespace fs = std::filesystem;
namespace {

// ---- samples ------------------------------------------------------------------------------------

std::string ReadFile(const fs::path& path) {
    // Binary mode keeps line ends and control bytes as they are. A file that cannot be opened
    // reads as empty, which the callers treat like a missing one.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file below `folder` whose name ends in one of `extensions`, in name order.
std::vector<std::string> FilesBelow(const fs::path& folder, std::initializer_list<std::wstring_view> extensions) {
    std::vector<fs::path> paths;
    std::error_code error;
    // The error_code forms make a missing folder yield no samples instead of an exception.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        // The name is lower-cased but the extensions are not, so callers must pass them in lower
        // case. They are plain suffixes, which lets PageSamples ask for "script.svg".
        const std::wstring name = rz::LowerCase(it->path().filename().wstring());
        for (std::wstring_view e : extensions)
            if (name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0)
                paths.push_back(it->path());
    }
    // Directory order is not fixed, and MakeInput picks samples by position; without sorting, the
    // same seed could give other inputs on another machine.
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> samples;
    for (const auto& p : paths)
        if (std::string bytes = ReadFile(p); !bytes.empty()) samples.push_back(std::move(bytes));
    return samples;
}

std::vector<std::string> Join(std::vector<std::string> a, std::vector<std::string> b) {
    for (auto& s : b) a.push_back(std::move(s));
    return a;
}

std::string Bytes(const uint8_t* data, uint32_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// Bags as the module and its peers exchange them: every type, nested bundles, lists, and texts
// outside ASCII.
std::vector<std::string> BundleSamples(const Folders&) {
    // FrameSamples takes the first two bags by position, so new ones belong at the end.
    std::vector<std::string> samples;
    {
        rz::KBundle b;
        b.PutInt(L"id", 203);
        b.PutString(L"url", L"http://example.invalid/a?b=c");
        b.PutString(L"title", L"\x5929\x6C14\x9884\x62A5");
        b.PutInt64(L"time", 1767000000LL);
        b.PutDouble(L"ratio", 0.75);
        uint8_t bytes[] = {0, 1, 2, 0xFF, 0x80};
        b.PutBinary(L"blob", bytes, sizeof bytes);
        uint32_t size = 0;
        const uint8_t* data = b.Serialize(&size);
        samples.push_back(Bytes(data, size));
    }
    {
        rz::KBundle leaf, middle, top;
        leaf.PutString(L"name", L"leaf");
        leaf.PutInt(L"n", -1);
        middle.PutBundle(L"leaf", &leaf);
        middle.AddListItem(L"items", &leaf);
        middle.AddListItem(L"items", &leaf);
        top.PutBundle(L"middle", &middle);
        top.AddListItem(L"list", &middle);
        top.PutString(L"empty", L"");
        uint32_t size = 0;
        const uint8_t* data = top.Serialize(&size);
        samples.push_back(Bytes(data, size));
    }
    {
        // Nested close to the limit.
        rz::KBundle inner;
        inner.PutInt(L"depth", 0);
        // Each pass wraps the bag so far in a new one and puts the result back into `inner`. After
        // the first pass depth 1 surrounds depth 0; after the last, depth 199 is outermost and
        // there are 200 levels.
        for (int depth = 1; depth < 200; ++depth) {
            rz::KBundle outer;
            outer.PutBundle(L"b", &inner);
            outer.PutInt(L"depth", depth);
            inner.Clear();
            outer.CopyTo(&inner);
        }
        uint32_t size = 0;
        const uint8_t* data = inner.Serialize(&size);
        samples.push_back(Bytes(data, size));
    }
    return samples;
}

// Encoded before the damage is done, so the damage hits the Base64 characters and not the bytes
// beneath them.
std::vector<std::string> BagTextSamples(const Folders& folders) {
    std::vector<std::string> samples;
    for (const std::string& binary : BundleSamples(folders))
        samples.push_back(rz::Base64Encode(binary.data(), binary.size()));
    return samples;
}

// Three samples: the first two literals have no comma between them and join into one document. Raw
// strings leave the backslashes for the JSON reader to interpret. The second sample holds both
// ends of the 32-bit range and the largest 64-bit integer.
std::vector<std::string> JsonSamples(const Folders&) {
    return {
        R"({"result":0,"data":{"list":[{"id":1,"title":"\u5929\u6c14","url":"http://example.invalid/1","show":true},)"
        R"({"id":2,"title":"line\nbreak \"quoted\" \\ slash \/","url":"","show":false,"extra":null}],"count":2}})",
        R"([1,-2,2147483647,-2147483648,9223372036854775807,"text",true,false,null,[],{}])",
        R"({ "skin" : { "name" : "glacier", "level" : 3, "rules" : [ { "from" : 1700000000, "to" : 1800000000 } ] } })",
    };
}

std::vector<std::string> IniSamples(const Folders& folders) { return FilesBelow(folders.root / "data", {L".ini"}); }

std::vector<std::string> XmlSamples(const Folders& folders) {
    return Join(FilesBelow(folders.root / "data", {L".xml"}),
                FilesBelow(folders.root / "res" / "glidepad" / "xml", {L".xml"}));
}

std::vector<std::string> ZipSamples(const Folders& folders) { return FilesBelow(folders.root / "tests", {L".zip"}); }

std::vector<std::string> SkinSamples(const Folders& folders) {
    return FilesBelow(folders.suite / "data" / "floatskin", {L".skin"});
}

std::vector<std::string> PageSamples(const Folders& folders) {
    return Join(Join(FilesBelow(folders.root / "res" / "glidepad" / "pages", {L".svg"}),
                     FilesBelow(folders.root / "tests" / "floattip" / "fixtures", {L".svg"})),
                FilesBelow(folders.root / "data" / "data" / "floatskin", {L"script.svg"}));
}

// The shared page scripts and every inline script of the pages.
std::vector<std::string> ScriptSamples(const Folders& folders) {
    std::vector<std::string> scripts = FilesBelow(folders.root / "res" / "glidepad" / "scripts", {L".nut"});
    for (const std::string& page : PageSamples(folders)) {
        static constexpr std::string_view kOpen = "<![CDATA[", kClose = "]]>";
        for (size_t at = page.find(kOpen); at != std::string::npos; at = page.find(kOpen, at + 1)) {
            const size_t start = at + kOpen.size();
            const size_t end = page.find(kClose, start);
            // With no closing mark after this point, no later section can be closed either, so the
            // search ends.
            if (end == std::string::npos) break;
            scripts.push_back(page.substr(start, end - start));
        }
    }
    return scripts;
}

// One message of each of four kinds: the request and the event carry the first bag, the reply the
// second together with a negative number, and the acknowledgement none. A message that fails to
// encode is left out.
std::vector<std::string> FrameSamples(const Folders& folders) {
    const std::vector<std::string> bags = BundleSamples(folders);
    std::vector<pellix::Message> messages;
    messages.push_back({pellix::Kind::CallRequest, L"KSmallGlidePad", L"ShowTip", 0, {}});
    messages.back().bag.assign(bags[0].begin(), bags[0].end());
    messages.push_back({pellix::Kind::CallReply, L"", L"", -101, {}});
    messages.back().bag.assign(bags[1].begin(), bags[1].end());
    messages.push_back({pellix::Kind::Event, L"\x5929\x6C14.changed", L"", 1, {}});
    messages.back().bag.assign(bags[0].begin(), bags[0].end());
    messages.push_back({pellix::Kind::EventAck, L"", L"", 0, {}});
    std::vector<std::string> samples;
    for (const auto& m : messages)
        if (auto bytes = pellix::EncodeMessage(m)) samples.emplace_back(bytes->begin(), bytes->end());
    return samples;
}

// ---- feeding ------------------------------------------------------------------------------------

const uint8_t* Data(const std::string& input) { return reinterpret_cast<const uint8_t*>(input.data()); }

// Takes the raw bytes as UTF-16 units, which reaches unit sequences that a conversion from UTF-8
// might not produce. An odd length is rounded up and the last high byte stays zero: 41 00 42
// becomes 0x0041, 0x0042.
std::wstring AsWide(const std::string& input) {
    std::wstring text((input.size() + 1) / 2, L'\0');
    if (!input.empty()) std::memcpy(text.data(), input.data(), input.size());
    return text;
}

// Each input overwrites the one before it under the same name. When writing fails the feeders
// return false, so the input counts as not accepted and not as a finding.
bool WriteScratch(const fs::path& path, const std::string& input) {
    return rz::WriteWholeFile(path.wstring().c_str(), input);
}

// Reads every entry of a bag the way a served method does, and checks that its text form reads
// back to the same bag.
void WalkBag(pellix::ParamBag& bag, std::string& fault) {
    // The names are copied before anything is read, so no pointer from EntryAt is held across the
    // other calls.
    std::vector<std::wstring> names;
    int32_t kind = 0;
    for (uint32_t i = 0; const wchar_t* name = bag.EntryAt(i, &kind); ++i) names.emplace_back(name);
    for (const auto& name : names) {
        (void)bag.GetInt(name.c_str(), 0);
        (void)bag.GetString(name.c_str(), L"");
        // Each entry is read as a number, a text and a binary, whatever its kind. The small
        // buffers make longer entries meet the limit passed in, which counts characters here and
        // bytes for GetBinary.
        wchar_t text[16];
        (void)bag.CopyString(name.c_str(), text, 16);
        uint8_t bytes[16];
        (void)bag.GetBinary(name.c_str(), bytes, sizeof bytes);
    }
    const std::wstring text = bag.ToText();
    pellix::ParamBag again;
    // The two texts are compared, not the entries: text to bag to text must give the same text.
    if (again.Parse(text.c_str()) != pellix::kOk || again.ToText() != text)
        fault = "the bag's text form does not read back to the same bag";
}

// Sends the same bytes three ways: into KBundle, into ParamBag as binary, and into ParamBag as
// Base64 text. The result reports KBundle's verdict alone.
bool FeedBundle(const std::string& input, const Folders&, std::string& fault) {
    rz::KBundle bundle;
    const bool accepted = bundle.Deserialize(input.data(), uint32_t(input.size()), true);
    if (accepted) {
        uint32_t size = 0;
        const uint8_t* data = bundle.Serialize(&size);
        // The second serialization is held against this first one and not against the input, so a
        // bundle may be accepted even if it would be written differently.
        const std::string first = Bytes(data, size);
        rz::KBundle again;
        if (!again.Deserialize(first.data(), uint32_t(first.size()), true) ||
            Bytes(again.Serialize(&size), size) != first)
            fault = "a bundle's binary form does not read back to the same bundle";
        rz::KBundle copy;
        bundle.CopyTo(&copy);
    }
    pellix::ParamBag bag;
    if (bag.Load(Data(input), input.size())) WalkBag(bag, fault);
    pellix::ParamBag fromText;
    const std::string base64 = rz::Base64Encode(input.data(), input.size());
    // Once a fault is known the second walk is skipped. Empty input is left out too.
    if (fromText.Parse(rz::Utf8ToWide(base64).c_str()) == pellix::kOk && input.size() && fault.empty())
        WalkBag(fromText, fault);
    return accepted;
}

// The input is tried as UTF-8 and then as raw UTF-16. The second attempt's result is dropped; it
// runs for the crashes and traps it may set off.
bool FeedBagText(const std::string& input, const Folders&, std::string& fault) {
    pellix::ParamBag bag;
    const bool accepted = bag.Parse(rz::Utf8ToWide(input).c_str()) == pellix::kOk;
    if (accepted) WalkBag(bag, fault);
    pellix::ParamBag wide;
    (void)wide.Parse(AsWide(input).c_str());
    return accepted;
}

void CheckJsonRoundTrip(rz::LmJson::Document& document, std::string& fault) {
    // The document's own output is the reference, since the input may differ from it in spacing or
    // escapes and still be valid.
    const std::wstring compact = document.ToString(false);
    (void)document.ToString(true);
    rz::LmJson::Document again;
    if (!again.Parse(compact) || again.ToString(false) != compact)
        fault = "the JSON text written does not read back to the same text";
}

bool FeedJson(const std::string& input, const Folders&, std::string& fault) {
    rz::LmJson::Document utf8;
    const bool accepted = utf8.Parse(rz::Utf8ToWide(input));
    if (accepted) CheckJsonRoundTrip(utf8, fault);
    rz::LmJson::Document wide;
    if (wide.Parse(AsWide(input)) && fault.empty()) CheckJsonRoundTrip(wide, fault);
    return accepted;
}

// Has no answer to check, so `fault` stays empty. The file is loaded once per encoding by two
// classes, and then by KIniWrapper, which is given no encoding.
bool FeedIni(const std::string& input, const Folders& folders, std::string& fault) {
    (void)fault;
    const fs::path path = folders.scratch / "input.ini";
    if (!WriteScratch(path, input)) return false;
    bool accepted = false;
    for (int encoding : {rz::ini::kIniAnsi, rz::ini::kIniUtf8, rz::ini::kIniUtf16}) {
        KIniFile file;
        // LoadFile stands left of the ||, so it runs for each encoding; the other way round, the
        // first success would skip the remaining loads.
        accepted = file.LoadFile(path.c_str(), encoding) || accepted;
        // Walked even after a failed load, to touch whatever the load left behind.
        for (const auto& [section, keys] : file.GetSections())
            for (const auto& [key, value] : keys) (void)file.GetInt(section, key, 0);
        KIniWrapEx ex;
        (void)ex.LoadFile(path.c_str(), encoding);
        std::wstring text;
        (void)ex.ToText(text);
    }
    rz::ini::KIniWrapper wrapper;
    (void)wrapper.LoadFile(path.c_str());
    std::wstring text;
    (void)wrapper.ToText(text);
    return accepted;
}

// Walks the tree and the cursor in step: `element` supplies the attribute names, the cursor has to
// answer for them. The cursor must stand on `element` at entry and is brought back to it before
// the return.
void WalkXml(const TiXmlElement* element, KXmlWrapper& cursor, int depth) {
    // Bounds the recursion for deeply nested input. The cursor has not moved yet, so the caller
    // can go on with the next sibling.
    if (depth > 400) return;
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
        std::wstring value;
        (void)cursor.GetAttribute(a->Name(), value);
        int number = 0;
        (void)cursor.GetIntAttribute(a->Name(), number);
    }
    std::wstring text;
    (void)cursor.GetText(text);
    if (!cursor.ToFirstChild()) return;
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        WalkXml(child, cursor, depth + 1);
        // Fails after the last child, which ends the loop; ToParent then undoes the descent made
        // by ToFirstChild.
        if (!cursor.ToNextSibling()) break;
    }
    (void)cursor.ToParent();
}

bool FeedXml(const std::string& input, const Folders& folders, std::string& fault) {
    (void)fault;
    const fs::path path = folders.scratch / "input.xml";
    if (!WriteScratch(path, input)) return false;
    KXmlWrapper xml;
    if (!xml.LoadFile(path.c_str())) return false;
    // The walk starts only when SelectPath succeeds, because WalkXml relies on the cursor's
    // position.
    if (xml.SelectPath(nullptr, false))
        if (const TiXmlElement* root = xml.Document().RootElement()) WalkXml(root, xml, 0);
    return true;
}

bool FeedZip(const std::string& input, const Folders& folders, std::string& fault) {
    const fs::path zip = folders.scratch / "input.zip";
    const fs::path out = folders.scratch / "out";
    std::error_code error;
    // Each archive starts with an empty folder, so nothing from an earlier input can affect it.
    fs::remove_all(out, error);
    fs::create_directories(out, error);
    if (!WriteScratch(zip, input)) return false;
    bool accepted = false;
    {
        // The inner block ends the archive's life before the folder is searched and removed.
        rz::KZipArchive archive;
        accepted = archive.Open(zip.c_str()) && archive.SetBaseDir(out.c_str()) && archive.ExtractAll();
    }
    // Looks for strays beside the output folder. An item "../x.txt" that got out would lie in the
    // scratch folder itself, with the relative path "x.txt", and be reported.
    for (fs::recursive_directory_iterator it(folders.scratch, error), end; !error && it != end; it.increment(error)) {
        const fs::path& p = it->path();
        const auto relative = p.lexically_relative(folders.scratch).wstring();
        // The separator is part of the prefix, so a stray named "outer.txt" is not mistaken for
        // something inside "out".
        if (p == zip || p == out || relative.rfind(L"out\\", 0) == 0 || relative.rfind(L"out/", 0) == 0) continue;
        // Files that other feeders leave in the shared scratch folder. A feeder that writes a new
        // name there needs it added here, or the zip round reports it as a stray.
        if (p.filename() == "input.ini" || p.filename() == "input.xml" || p.filename() == "input.skin") continue;
        fault = "an archive item was written outside its folder: " + rz::WideToUtf8(relative);
    }
    fs::remove_all(out, error);
    return accepted;
}

bool FeedSkin(const std::string& input, const Folders& folders, std::string& fault) {
    (void)fault;
    const fs::path path = folders.scratch / "input.skin";
    if (!WriteScratch(path, input)) return false;
    KSkinPackage package;
    if (FAILED(package.Open(path.c_str()))) return false;
    SkinPackageInfo info;
    (void)package.GetInfo(info);
    (void)package.GetConfigString(L"skin", L"keepskin");
    (void)package.GetConfigString(L"common", L"logicid");
    std::string bytes;
    // Read whether or not the package holds these names, and with the results dropped.
    for (const wchar_t* stream : {L"script.svg", L"config", L"images/ball.png", L"images"})
        (void)package.ReadStream(stream, bytes);
    // Declared after `package`, so the stream is released before the package is destroyed.
    Microsoft::WRL::ComPtr<IStream> copy;
    (void)package.OpenStream(L"script.svg", copy);
    return true;
}

// ---- pages --------------------------------------------------------------------------------------

struct PageRun {
    // Points at the caller's string and is valid only while FeedPage runs; FeedScript passes a
    // local one.
    const std::string* page = nullptr;
    const Folders* folders = nullptr;
    std::map<std::wstring, std::string> scripts;  // the shared page scripts, read once
    bool ready = false;
};
PageRun g_pageRun;

constexpr wchar_t kPageUrl[] = L"res:///fuzz_page.svg";

// Answers the page's requests: the page itself from memory, and shared scripts by bare name from
// the scripts folder. It returns 0 once the bytes are written and -1 for anything it does not
// serve.
int XR_CALL ServeResource(void*, XrPage*, const wchar_t* url, IXrResSink* sink) {
    const std::wstring_view address(url);
    if (address == kPageUrl) {
        sink->Write(g_pageRun.page->data(), g_pageRun.page->size());
        return 0;
    }
    static constexpr std::wstring_view kRes = L"res:///";
    if (address.substr(0, kRes.size()) != kRes) return -1;
    const std::wstring name(address.substr(kRes.size()));
    // A damaged href could otherwise lead to another folder or drive.
    if (name.find_first_of(L"/\\:") != std::wstring::npos) return -1;
    auto found = g_pageRun.scripts.find(name);
    // Each name is looked up on disk once. A missing file is remembered as an empty string, which
    // is refused below, so repeated requests cost no further disk access.
    if (found == g_pageRun.scripts.end()) {
        const fs::path path = g_pageRun.folders->root / "res" / "glidepad" / "scripts" / name;
        std::error_code error;
        found =
            g_pageRun.scripts.emplace(name, fs::is_regular_file(path, error) ? ReadFile(path) : std::string()).first;
    }
    if (found->second.empty()) return -1;
    sink->Write(found->second.data(), found->second.size());
    return 0;
}

int XR_CALL PageReady(void*, XrPage*) {
    g_pageRun.ready = true;
    return 0;
}

// Script errors are expected from damaged input and are not findings.
int XR_CALL PageError(void*, HSQUIRRELVM, const wchar_t*, intptr_t, intptr_t, intptr_t, intptr_t) { return 0; }

bool FeedPage(const std::string& input, const Folders& folders, std::string& fault) {
    (void)fault;
    // Set before the page is created, since the callbacks read g_pageRun during the load.
    g_pageRun.page = &input;
    g_pageRun.folders = &folders;
    g_pageRun.ready = false;
    XrWindowCreate create{};
    create.style = WS_POPUP;
    create.exStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW;
    create.width = 240;
    create.height = 160;
    XrPage* page = sorvane::CreatePage(create, nullptr);
    if (!page) return false;
    // The callbacks must be in place before StartLoad, which asks for the page through the first
    // of them.
    page->callbacks.resource = ServeResource;
    page->callbacks.ready = PageReady;
    page->callbacks.error = PageError;
    sorvane::StartLoad(page, kPageUrl);
    // The load runs from the window's queue, and draws the first frame.
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    // The window is destroyed and the queue emptied within this call, so that a crash during
    // teardown is reported with the input that caused it and no message is left for the next one.
    if (page->window) ::DestroyWindow(page->window);
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    sorvane::FreeClosedPages();
    // Accepted means that the ready callback ran; scripts may still have reported errors.
    return g_pageRun.ready;
}

// A script goes the way of a page's own: checked, compiled and run on a page, after the shared
// scripts that the tip pages include.
bool FeedScript(const std::string& input, const Folders& folders, std::string& fault) {
    // This mark would close the CDATA section early and turn the rest of the script into markup.
    if (input.find("]]>") != std::string::npos) return false;
    const std::string page =
        "<svg width=\"240\" height=\"160\"><g id=\"root\"/>"
        "<script href=\"res:///ui_kit.nut\"/><script><![CDATA[" +
        input + "]]></script></svg>";
    return FeedPage(page, folders, fault);
}

// The payload must be there in full, but bytes after it are allowed and ignored. A bag that does
// not load does not make the frame refused.
bool FeedFrame(const std::string& input, const Folders&, std::string& fault) {
    const auto header = pellix::DecodeHeader(Data(input), input.size());
    if (!header || input.size() < pellix::kHeaderSize + header->payloadSize) return false;
    const auto message = pellix::DecodePayload(header->kind, Data(input) + pellix::kHeaderSize, header->payloadSize);
    if (!message) return false;
    pellix::ParamBag bag;
    if (!message->bag.empty() && bag.Load(message->bag.data(), message->bag.size())) WalkBag(bag, fault);
    // The header's reserved half-word is written as zero and never read.
    std::string original = input.substr(0, pellix::kHeaderSize + header->payloadSize);
    original[6] = original[7] = '\0';
    // Stricter than the bundle check: the message must encode to exactly the bytes it was read
    // from, so each message may have just one accepted form apart from the reserved bytes.
    const auto encoded = pellix::EncodeMessage(*message);
    if (!encoded || Bytes(encoded->data(), uint32_t(encoded->size())) != original)
        fault = "a decoded message does not encode to the bytes it came from";
    return true;
}

}  // namespace

void PreparePages() {
    static ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput startup;
    // The static token makes a repeated call skip the startup. GDI+ is not shut down here.
    if (!token) Gdiplus::GdiplusStartup(&token, &startup, nullptr);
    (void)sorvane::RegisterPageClass();
}

// Built on the first call and then shared, so iterators from separate calls belong to the same
// vector, as the corpus search requires. A round's name also enters the generator's seed and the
// prefix of corpus files: renaming one changes its inputs and leaves its saved files unmatched.
// Rounds with empty hints get a repeated block in place of deep nesting.
const std::vector<Round>& Rounds() {
    static const std::vector<Round> rounds = {
        {"bundle", BundleSamples, {}, FeedBundle},
        {"bagtext", BagTextSamples, {}, FeedBagText},
        {"json", JsonSamples, {{"[", "{\"a\":", "[{\"k\":"}}, FeedJson},
        {"ini", IniSamples, {{"[", "[[section]\n"}}, FeedIni},
        {"xml", XmlSamples, {{"<a>", "<item id=\"1\">", "<!--"}}, FeedXml},
        {"zip", ZipSamples, {}, FeedZip},
        {"skin", SkinSamples, {}, FeedSkin},
        {"page", PageSamples, {{"<g>", "<g opacity=\"0.5\">", "<svg>"}}, FeedPage},
        {"script",
         ScriptSamples,
         {{"if (a) ", "if (a) x = 1; else ", "while (a)\n", "(", "[", "{a = ", "f(g(), ", "function() return ", "@() ",
           "- ", "!", "a = ", "a ? b : ", "a || "}},
         FeedScript},
        {"frame", FrameSamples, {}, FeedFrame},
    };
    return rounds;
}

}  // namespace soak
