#include "script_nesting.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <unordered_set>
#include <vector>

namespace sorvane {
namespace {

// A function's own registers before any local: `this` and the variable arguments.
constexpr int kFunctionBaseRegisters = 2;
// What the innermost expression may hold for a moment: an object and its key, a callee and `this`.
constexpr int kTransientRegisters = 4;
// Binary operators of rising precedence each hold their left operand: at most one a level.
constexpr int kPrecedenceLevels = 10;
// A `foreach` keeps its key, value and three hidden registers; a `catch` its exception.
constexpr int kForeachRegisters = 5;

enum class TokenKind { End, Name, Literal, Punct };

struct Token {
    TokenKind kind = TokenKind::End;
    std::wstring_view text;
    bool afterNewline = false;
    bool keyword = false;
};

bool IsKeyword(const Token& t);

bool IsNameStart(wchar_t c) { return c == L'_' || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c > 127; }
bool IsNameChar(wchar_t c) { return IsNameStart(c) || (c >= L'0' && c <= L'9'); }

// Squirrel's tokens, as far as nesting cares: names, literals and operators.
class Lexer {
public:
    explicit Lexer(std::wstring_view code) : m_code(code) {}

    Token Next() {
        Token t;
        t.afterNewline = SkipSpace();
        if (m_at >= m_code.size()) return t;
        const size_t start = m_at;
        const wchar_t c = m_code[m_at];
        if (IsNameStart(c)) {
            while (m_at < m_code.size() && IsNameChar(m_code[m_at])) ++m_at;
            t.kind = TokenKind::Name;
        } else if (c >= L'0' && c <= L'9') {
            while (m_at < m_code.size() && (IsNameChar(m_code[m_at]) || m_code[m_at] == L'.')) ++m_at;
            t.kind = TokenKind::Literal;
        } else if (c == L'@' && At(1) == L'"') {
            // A verbatim string: "" stands for one quote.
            for (m_at += 2; m_at < m_code.size(); ++m_at) {
                if (m_code[m_at] != L'"') continue;
                if (At(1) != L'"') break;
                ++m_at;
            }
            m_at = std::min(m_at + 1, m_code.size());
            t.kind = TokenKind::Literal;
        } else if (c == L'"' || c == L'\'') {
            for (++m_at; m_at < m_code.size() && m_code[m_at] != c; ++m_at)
                if (m_code[m_at] == L'\\') ++m_at;
            m_at = std::min(m_at + 1, m_code.size());
            t.kind = TokenKind::Literal;
        } else {
            static constexpr std::array<std::wstring_view, 22> kLong = {
                L"<=>", L">>>", L"...", L"<-", L"==", L"!=", L"<=", L">=", L"&&", L"||", L"++",
                L"--",  L"+=",  L"-=",  L"*=", L"/=", L"%=", L"<<", L">>", L"::", L"</", L"/>"};
            const std::wstring_view rest = m_code.substr(m_at);
            size_t length = 1;
            for (std::wstring_view op : kLong)
                if (rest.substr(0, op.size()) == op) {
                    length = op.size();
                    break;
                }
            m_at += length;
            t.kind = TokenKind::Punct;
        }
        t.text = m_code.substr(start, m_at - start);
        t.keyword = IsKeyword(t);
        return t;
    }

private:
    wchar_t At(size_t ahead) const { return m_at + ahead < m_code.size() ? m_code[m_at + ahead] : L'\0'; }

    // Skips blanks and comments; true when a line ended among them.
    bool SkipSpace() {
        bool newline = false;
        while (m_at < m_code.size()) {
            const wchar_t c = m_code[m_at];
            if (c == L'\n') {
                newline = true;
                ++m_at;
            } else if (c == L' ' || c == L'\t' || c == L'\r' || c == L'\f' || c == L'\v') {
                ++m_at;
            } else if (c == L'#' || (c == L'/' && At(1) == L'/')) {
                m_at = std::min(m_code.find(L'\n', m_at), m_code.size());
            } else if (c == L'/' && At(1) == L'*') {
                const size_t end = m_code.find(L"*/", m_at + 2);
                const size_t stop = end == std::wstring_view::npos ? m_code.size() : end + 2;
                if (m_code.substr(m_at, stop - m_at).find(L'\n') != std::wstring_view::npos) newline = true;
                m_at = stop;
            } else {
                break;
            }
        }
        return newline;
    }

    std::wstring_view m_code;
    size_t m_at = 0;
};

bool Is(const Token& t, std::wstring_view text) { return t.kind != TokenKind::End && t.text == text; }

bool IsAnyOf(const Token& t, std::initializer_list<std::wstring_view> texts) {
    return std::any_of(texts.begin(), texts.end(), [&](std::wstring_view s) { return Is(t, s); });
}

bool IsKeyword(const Token& t) {
    static const std::unordered_set<std::wstring_view> kKeywords = {
        L"if",     L"else",   L"while",    L"for",      L"foreach",    L"do",          L"try",     L"catch",
        L"switch", L"case",   L"default",  L"function", L"class",      L"local",       L"return",  L"yield",
        L"throw",  L"break",  L"continue", L"const",    L"enum",       L"static",      L"extends", L"typeof",
        L"clone",  L"resume", L"delete",   L"in",       L"instanceof", L"constructor", L"this",    L"null",
        L"true",   L"false",  L"base",     L"__LINE__", L"__FILE__"};
    return t.kind == TokenKind::Name && kKeywords.count(t.text) != 0;
}

// Names that stand for a value.
bool IsOperandName(const Token& t) {
    return t.kind == TokenKind::Name &&
           (!t.keyword || IsAnyOf(t, {L"this", L"null", L"true", L"false", L"base", L"__LINE__", L"__FILE__"}));
}

// Whether `t`, after a complete operand, can carry the same expression on. A token that cannot
// ends it, and with it every statement without braces around it.
bool CanContinue(const Token& t) {
    if (t.kind == TokenKind::End) return false;
    if (t.kind == TokenKind::Literal) return false;
    if (t.kind == TokenKind::Name) return t.keyword && IsAnyOf(t, {L"in", L"instanceof"});
    return !IsAnyOf(t, {L"!", L"~", L"@", L"{", L"++", L"--", L";"});
}

enum class FrameKind { Top, Call, Params, LambdaParams, Grouping, StatementHead, Square, Brace, Body };

struct Frame {
    FrameKind kind = FrameKind::Top;
    size_t bytesBelow = 0;       // the compiler's stack for the frames around this one and its bracket
    int registersBelow = 0;      // the registers of the frames around this one in the same function
    size_t statementBytes = 0;   // statements still open at this level, and functions
    size_t expressionBytes = 0;  // the open unary operators and chains of the expression at hand
    int locals = 0;              // declared at this level: live until the bracket closes
    int statementRegisters = 0;  // the variables of loops and catches still open here
    int expressionRegisters = 0;
    int binaryOperators = 0;
    bool operatorSinceStart = false;  // a binary operator since the expression at hand began
    int operands = 0;                 // a call's arguments, or a function's parameters
    bool expectOperand = true;        // at the start of one, or after a comma
    bool inLocal = false;

    size_t Bytes() const { return statementBytes + expressionBytes; }

    int Registers() const {
        int held = 0;
        switch (kind) {
            case FrameKind::Top:
                held = kFunctionBaseRegisters;
                break;
            case FrameKind::Call:
                held = 2 + operands;  // the callee, `this` and the arguments so far
                break;
            case FrameKind::Params:
            case FrameKind::LambdaParams:
                held = operands;  // default values are held by the function being written
                break;
            case FrameKind::Square:
                held = 1;
                break;
            case FrameKind::Brace:
                held = 2;
                break;
            default:
                break;
        }
        return held + locals + statementRegisters + expressionRegisters + std::min(binaryOperators, kPrecedenceLevels);
    }

    void EndExpression() {
        expressionBytes = 0;
        expressionRegisters = 0;
        binaryOperators = 0;
        operatorSinceStart = false;
    }

    void EndStatement() {
        EndExpression();
        statementBytes = 0;
        statementRegisters = 0;
        inLocal = false;
    }
};

class NestingCheck {
public:
    NestingCheck(std::wstring_view code, const ScriptLimits& limits) : m_lexer(code), m_limits(limits) {
        m_frames.push_back(Frame{});
    }

    ScriptRefusal Run() {
        Token next = m_lexer.Next();
        while (next.kind != TokenKind::End) {
            const Token token = next;
            next = m_lexer.Next();
            Take(token, next);
            if (const ScriptRefusal refusal = Verdict(); refusal != ScriptRefusal::None) return refusal;
        }
        return ScriptRefusal::None;
    }

private:
    Frame& Top() { return m_frames.back(); }

    ScriptRefusal Verdict() const {
        if (m_refusal != ScriptRefusal::None) return m_refusal;
        const Frame& f = m_frames.back();
        if (f.bytesBelow + f.Bytes() > m_limits.stackBytes) return ScriptRefusal::TooDeep;
        if (f.registersBelow + f.Registers() + kTransientRegisters > m_limits.registers)
            return ScriptRefusal::TooManyRegisters;
        return ScriptRefusal::None;
    }

    void Take(const Token& t, const Token& next) {
        Frame& f = Top();
        // A line break or a closed brace ends the expression at hand when what follows cannot
        // carry it on; the statements around it end too unless an `else`, the `while` of a `do`
        // or a `catch` follows.
        if ((t.afterNewline || m_afterBrace) && m_canEnd && !CanContinue(t)) {
            if (IsAnyOf(t, {L"else", L"while", L"catch"}))
                f.EndExpression();
            else
                f.EndStatement();
        }
        // An argument starts after the bracket or a comma, or, as commas between arguments may be
        // left out, where a token cannot carry the one before on.
        const bool closer = IsAnyOf(t, {L")", L"]", L"}"});
        if (!closer && (f.expectOperand || (m_canEnd && !CanContinue(t)))) ++f.operands;
        f.expectOperand = Is(t, L",");
        const bool operandBefore = m_operandEnd;
        m_operandEnd = m_canEnd = m_afterBrace = false;
        // The registers a function whose parameter list just closed starts with. A lambda's body
        // is one expression; a function's is a statement, braced or not.
        const int params = m_pendingParams;
        const bool lambda = m_pendingLambda;
        m_pendingParams = -1;
        m_pendingLambda = false;
        if (params >= 0 && (lambda || !Is(t, L"{"))) (lambda ? f.expressionRegisters : f.statementRegisters) += params;

        if (t.kind == TokenKind::Literal || IsOperandName(t)) {
            m_operandEnd = m_canEnd = true;
            m_statementHead = false;
            return;
        }
        if (t.keyword) {
            Keyword(f, t);
            return;
        }
        if (IsAnyOf(t, {L"(", L"[", L"{"})) {
            Open(t, operandBefore, params >= 0 && !lambda ? params : -1);
            return;
        }
        if (closer) {
            Close(t);
            return;
        }
        Operator(f, t, next, operandBefore);
    }

    void Keyword(Frame& f, const Token& t) {
        m_statementHead = false;
        if (IsAnyOf(t, {L"if", L"while", L"for", L"switch", L"catch", L"foreach"})) {
            if (!Is(t, L"catch")) f.statementBytes += kStatementStackBytes;
            if (Is(t, L"foreach")) f.statementRegisters += kForeachRegisters;
            if (Is(t, L"catch")) f.statementRegisters += 1;
            m_statementHead = true;
        } else if (IsAnyOf(t, {L"do", L"try"})) {
            f.statementBytes += kStatementStackBytes;
        } else if (IsAnyOf(t, {L"function", L"constructor"})) {
            f.statementBytes += kFunctionStackBytes;
            m_awaitingParams = FrameKind::Params;
        } else if (Is(t, L"class")) {
            f.statementBytes += kFunctionStackBytes;
        } else if (Is(t, L"local")) {
            ++f.locals;
            f.inLocal = true;
        } else if (IsAnyOf(t, {L"typeof", L"clone", L"resume", L"delete"})) {
            f.expressionBytes += kUnaryStackBytes;
        } else if (IsAnyOf(t, {L"in", L"instanceof"})) {
            ++f.binaryOperators;
            f.operatorSinceStart = true;
        } else if (IsAnyOf(t, {L"break", L"continue", L"return"})) {
            m_canEnd = true;
        }
    }

    void Operator(Frame& f, const Token& t, const Token& next, bool operandBefore) {
        if (Is(t, L";")) {
            if (IsAnyOf(next, {L"else", L"while", L"catch"})) {
                f.EndExpression();
                f.inLocal = false;
            } else {
                f.EndStatement();
            }
        } else if (Is(t, L",")) {
            f.EndExpression();
            if (f.inLocal) ++f.locals;
        } else if (IsAnyOf(t, {L"=", L"<-", L"+=", L"-=", L"*=", L"/=", L"%="})) {
            // The compiler takes `a.b + 1 = 2` for an assignment to `a.b` and pops more targets
            // than it pushed; such a line could never be meant.
            if (f.operatorSinceStart) m_refusal = ScriptRefusal::AssignsToExpression;
            f.expressionBytes += kChainStackBytes;
            f.expressionRegisters += 2;  // the object and the key assigned to
            f.operatorSinceStart = false;
        } else if (IsAnyOf(t, {L"?", L":"})) {
            // Each branch of a condition is an expression of its own.
            if (Is(t, L"?")) {
                f.expressionBytes += kChainStackBytes;
                f.expressionRegisters += 1;
            }
            f.operatorSinceStart = false;
        } else if (IsAnyOf(t, {L"||", L"&&"})) {
            f.expressionBytes += kChainStackBytes;
            f.expressionRegisters += 1;
            f.operatorSinceStart = true;
        } else if (IsAnyOf(t, {L"!", L"~"})) {
            f.expressionBytes += kUnaryStackBytes;
        } else if (IsAnyOf(t, {L"-", L"++", L"--"})) {
            if (!operandBefore)
                f.expressionBytes += kUnaryStackBytes;
            else if (Is(t, L"-")) {
                ++f.binaryOperators;
                f.operatorSinceStart = true;
            } else
                m_operandEnd = m_canEnd = true;  // a postfix increment
        } else if (Is(t, L"@")) {
            f.expressionBytes += kFunctionStackBytes;
            m_awaitingParams = FrameKind::LambdaParams;
        } else if (IsAnyOf(t, {L"+", L"*", L"/", L"%", L"<<", L">>", L">>>", L"&", L"|", L"^", L"==", L"!=", L"<", L">",
                               L"<=", L">=", L"<=>"})) {
            ++f.binaryOperators;
            f.operatorSinceStart = true;
        }
    }

    // `bodyParams` is not negative when the bracket opens a function's body.
    void Open(const Token& t, bool operandBefore, int bodyParams) {
        Frame& parent = Top();
        Frame child;
        if (Is(t, L"(")) {
            if (m_awaitingParams)
                child.kind = *m_awaitingParams;
            else if (m_statementHead)
                child.kind = FrameKind::StatementHead;
            else
                child.kind = operandBefore ? FrameKind::Call : FrameKind::Grouping;
        } else if (Is(t, L"[")) {
            child.kind = FrameKind::Square;
        } else {
            child.kind = bodyParams >= 0 ? FrameKind::Body : FrameKind::Brace;
        }
        m_awaitingParams.reset();
        m_statementHead = false;
        child.bytesBelow = parent.bytesBelow + parent.Bytes() + kBracketStackBytes;
        if (child.kind == FrameKind::Body)
            child.locals = bodyParams;
        else
            child.registersBelow = parent.registersBelow + parent.Registers();
        m_frames.push_back(child);
    }

    void Close(const Token& t) {
        if (m_frames.size() < 2) return;
        const Frame closed = m_frames.back();
        m_frames.pop_back();
        Frame& parent = Top();
        switch (closed.kind) {
            case FrameKind::Params:
            case FrameKind::LambdaParams:
                // The parameters belong to the function that follows, with `this` and `vargv`.
                m_pendingParams = closed.operands + kFunctionBaseRegisters;
                m_pendingLambda = closed.kind == FrameKind::LambdaParams;
                break;
            case FrameKind::StatementHead:
                // A `for` declares its locals in the brackets; they live on through its body.
                parent.statementRegisters += closed.locals;
                break;
            case FrameKind::Body:
                // A function whose body closed has been compiled.
                parent.statementBytes -= std::min(parent.statementBytes, kFunctionStackBytes);
                m_operandEnd = m_canEnd = true;
                break;
            default:
                m_operandEnd = m_canEnd = true;
                break;
        }
        if (Is(t, L"}")) {
            m_operandEnd = false;
            m_afterBrace = true;
        }
    }

    Lexer m_lexer;
    ScriptLimits m_limits;
    std::vector<Frame> m_frames;
    bool m_operandEnd = false;  // the last token ended an operand: a following `-` is binary
    bool m_canEnd = false;      // the last token could end an expression
    bool m_afterBrace = false;
    bool m_statementHead = false;               // the next bracket holds a statement's condition or header
    std::optional<FrameKind> m_awaitingParams;  // a `function` or `@` waits for its parameter list
    int m_pendingParams = -1;
    bool m_pendingLambda = false;
    ScriptRefusal m_refusal = ScriptRefusal::None;
};

}  // namespace

ScriptRefusal CheckScriptNesting(std::wstring_view code, const ScriptLimits& limits) {
    if (code.size() > limits.length) return ScriptRefusal::TooLong;
    return NestingCheck(code, limits).Run();
}

}  // namespace sorvane
