// Asks the news material service whether this user is to receive news pops, for users whom the
// experiment library places in one of the news experiments. The answer is cached in the registry
// for a day, and each decision is reported.
//
// The service's address is [news_material] "base_url" of data\services.ini beside the module;
// empty, no request is made and the push may show.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// How the answer was obtained.
enum NewsRequestState : int {
    kNewsNotAsked = 0,
    kNewsFromCache = 1,
    kNewsRequestFailed = 2,
    kNewsAnswered = 3,
};

// A cached answer: 0 do not show, 1 show, 2 expired.
inline constexpr int kNewsCacheExpired = 2;
inline constexpr uint32_t kNewsCacheSeconds = 86400;
[[nodiscard]] int NewsCacheAnswer(uint32_t now, uint32_t storedTime, uint32_t storedAnswer);

// What the service answered: errorvalue and returnstate.
struct NewsServiceAnswer {
    std::wstring errorValue;
    int returnState = 0;
};
[[nodiscard]] NewsServiceAnswer ParseNewsServiceAnswer(const std::wstring& body);

// The request's address; empty when `baseUrl` is.
[[nodiscard]] std::wstring NewsUserUrl(const std::wstring& baseUrl, int type, int tryNo, const std::wstring& uuid);

class KNewsUserRequest {
public:
    // The machine's facts and services the request uses; Default() gives the real ones.
    struct Sources {
        std::function<int(const wchar_t* experimentId)> experiment;
        std::wstring baseUrl;
        std::function<int(const std::wstring& url, std::string& body)> get;  // 0 on success
        std::function<uint32_t()> now;
        static Sources Default();
    };

    explicit KNewsUserRequest(int type = 1);
    KNewsUserRequest(int type, Sources sources);

    // True when the push must not show; `isRequest` gets how the answer was obtained.
    bool Run(int& isRequest);

    [[nodiscard]] const std::wstring& errorValue() const { return m_errorValue; }
    [[nodiscard]] int returnState() const { return m_returnState; }

private:
    bool InAnExperiment() const;
    bool ReadCache(int& answer) const;
    void WriteCache(int answer) const;
    bool AskService();
    void ReportFunnel() const;

    int m_type;
    Sources m_sources;
    int m_isRequest = kNewsNotAsked;
    std::wstring m_errorValue;
    int m_returnState = 0;
};
