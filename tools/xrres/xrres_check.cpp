// Build-time check of the page resources: every page must be well-formed XML whose inline
// scripts compile, and every shared script must compile. Runs on the build machine.
//   xrres_check STAMP FILE...
#include <squirrel.h>
#include <tinyxml2.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Carries the text from the compiler's error callback back to Compiles, which prints it.
std::string g_error;

void OnCompileError(HSQUIRRELVM, const SQChar* message, const SQChar* source, SQInteger line, SQInteger column) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, "%ls:%ld:%ld: %ls", source, long(line), long(column), message);
    g_error = buffer;
}

// UTF-8 to the VM's wide characters.
std::wstring Widen(const std::string& s) {
    // For example, bytes E2 82 AC start with cp = 2 and extra = 2, then become 0x82 and finally
    // 0x20AC.
    std::wstring out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        unsigned cp = c, extra = 0;
        if (c >= 0xF0)
            cp = c & 7, extra = 3;
        else if (c >= 0xE0)
            cp = c & 15, extra = 2;
        else if (c >= 0xC0)
            cp = c & 31, extra = 1;
        ++i;
        // The size test ends a sequence cut off by the end of the string instead of reading past
        // it.
        for (unsigned k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (s[i] & 0x3F);
        out += wchar_t(cp);
    }
    return out;
}

bool Compiles(HSQUIRRELVM v, const std::string& code, const std::string& name) {
    const std::wstring wide = Widen(code), wname = Widen(name);
    // Keeps a failure from being reported with the message of an earlier script.
    g_error.clear();
    // SQTrue makes the compiler call the error handler, which fills g_error before this call
    // returns.
    if (SQ_FAILED(sq_compilebuffer(v, wide.c_str(), SQInteger(wide.size()), wname.c_str(), SQTrue))) {
        std::fprintf(stderr, "error: %s\n", g_error.c_str());
        return false;
    }
    // Success leaves the compiled closure on the stack; it is dropped without being run, so the
    // stack stays level across files.
    sq_pop(v, 1);
    return true;
}

// Covers e, its later siblings and, by recursion, all their descendants; a null e yields true.
bool CheckScripts(HSQUIRRELVM v, const tinyxml2::XMLElement* e, const std::string& file) {
    bool ok = true;
    for (; e; e = e->NextSiblingElement()) {
        if (std::string(e->Name()) == "script" && !e->Attribute("href")) {
            std::string code;
            // Comments or CDATA sections can split a script into several text nodes, so the pieces
            // are joined before compiling.
            for (const tinyxml2::XMLNode* c = e->FirstChild(); c; c = c->NextSibling())
                if (const tinyxml2::XMLText* t = c->ToText()) code += t->Value();
            // Using &= rather than a short-circuit keeps the walk going after a failure, so one
            // run reports errors from every script.
            ok &= Compiles(v, code, file);
        }
        ok &= CheckScripts(v, e->FirstChildElement(), file);
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: xrres_check STAMP FILE...\n");
        return 2;
    }
    HSQUIRRELVM v = sq_open(1024);
    sq_setcompilererrorhandler(v, OnCompileError);
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        const std::string file = argv[i];
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (file.size() > 4 && file.substr(file.size() - 4) == ".nut") {
            ok &= Compiles(v, text.str(), file);
            continue;
        }
        // Entities are decoded, so a script's &lt; reaches the compiler as <.
        tinyxml2::XMLDocument xml(true, tinyxml2::PRESERVE_WHITESPACE);
        if (xml.Parse(text.str().c_str()) != tinyxml2::XML_SUCCESS) {
            std::fprintf(stderr, "error: %s:%d: %s\n", file.c_str(), xml.ErrorLineNum(), xml.ErrorStr());
            ok = false;
            continue;
        }
        ok &= CheckScripts(v, xml.RootElement(), file);
    }
    sq_close(v);
    if (!ok) return 1;
    // Reached only when every check passed; a failed run leaves an existing stamp untouched.
    std::ofstream(argv[1]) << "ok\n";
    return 0;
}
