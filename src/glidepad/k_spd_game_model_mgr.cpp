#include "glidepad/k_spd_game_model_mgr.h"

#include "common/ball_clients.h"
#include "common/glidepad_settings.h"
#include "common/handle.h"
#include "common/nolvet/pop_control_client.h"
#include "common/pellix/ipc_interface.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pellix/pellix_event_wrap.h"
#include "common/pellix/pellix_exec_wrap.h"
#include "common/text.h"
#include "common/time/time.h"
#include "common/tip_settings.h"

#include <cstdlib>

namespace rz {

namespace {

// The ball's status mark of a running game, and the weather icon that game mode leaves alone.
constexpr int kGameStatus = 4;
constexpr int kWeatherUnchanged = -1;

constexpr const wchar_t* kItemKeys[] = {L"data_type", L"mem_size", L"pre_opt_use_mem", L"display_name"};

std::wstring ItemKey(const wchar_t* name, int index) { return std::wstring(name) + L"_" + std::to_wstring(index); }

int64_t ReadDecimal(pellix::IParamBag* bag, const std::wstring& name) {
    const wchar_t* text = bag->GetString(name.c_str(), nullptr);
    return text ? std::wcstoll(text, nullptr, 10) : 0;
}

int32_t Now() { return static_cast<int32_t>(time::KTime::GetCurrentTime().GetTime()); }

}  // namespace

std::vector<GameOptItem> ReadGameOptItems(pellix::IParamBag* in) {
    std::vector<GameOptItem> items;
    if (!in) return items;
    const int count = in->GetInt(L"count", 0);
    for (int i = 0; i < count; ++i) {
        bool any = false;
        for (const wchar_t* key : kItemKeys) any = any || in->Has(ItemKey(key, i).c_str());
        if (!any) break;
        GameOptItem item;
        item.dataType = in->GetInt(ItemKey(L"data_type", i).c_str(), 0);
        item.memSize = ReadDecimal(in, ItemKey(L"mem_size", i));
        item.preOptUseMem = ReadDecimal(in, ItemKey(L"pre_opt_use_mem", i));
        const wchar_t* name = in->GetString(ItemKey(L"display_name", i).c_str(), L"");
        item.displayName = name ? name : L"";
        items.push_back(std::move(item));
    }
    return items;
}

void WriteGameOptItems(pellix::IParamBag* out, const std::vector<GameOptItem>& items) {
    if (!out) return;
    for (size_t n = 0; n < items.size(); ++n) {
        const int i = static_cast<int>(n);
        const GameOptItem& item = items[n];
        out->SetInt(ItemKey(L"data_type", i).c_str(), item.dataType);
        out->SetString(ItemKey(L"mem_size", i).c_str(), std::to_wstring(item.memSize).c_str());
        out->SetString(ItemKey(L"pre_opt_use_mem", i).c_str(), std::to_wstring(item.preOptUseMem).c_str());
        out->SetString(ItemKey(L"display_name", i).c_str(), item.displayName.c_str());
    }
    out->SetInt(L"count", static_cast<int32_t>(items.size()));
}

GameStart DecideGameStart(bool inGameMode, bool ballShown, bool gameAccelerate) {
    if (inGameMode) return GameStart::TimeOnly;
    return ballShown && gameAccelerate ? GameStart::Enter : GameStart::PopOnly;
}

bool GameEndActs(bool inGameMode, bool ballShown) { return inGameMode || ballShown; }

int GameRunSeconds(int32_t start, int32_t end) {
    const int64_t span = int64_t(end) - int64_t(start);
    const int64_t seconds = span < 0 ? -span : span;
    return static_cast<int>(seconds > INT32_MAX ? INT32_MAX : seconds);
}

bool IsGameSceneOn() {
    // Waiting needs no more than SYNCHRONIZE.
    UniqueHandle event(::OpenEventW(SYNCHRONIZE, FALSE, KNoInterruptDef::kGameEvent));
    return event && ::WaitForSingleObject(event.get(), 0) == WAIT_OBJECT_0;
}

KSpdGameModelMgr::~KSpdGameModelMgr() { Stop(); }

void KSpdGameModelMgr::Start() {
    pellix::IServer* server = GetIpcInterface();
    if (!server) return;
    using Self = KSpdGameModelMgr;
    using Handler = PellixExecWrap<Self>::Handler;
    static constexpr struct {
        const wchar_t* name;
        Handler handler;
    } kMethods[] = {
        {L"GetGameModelStatus", &Self::GetGameModelStatus},
        {L"SetOpenedSpdUpWnd", &Self::SetOpenedSpdUpWnd},
        {L"SetShowInGameModelTipCloseAction", &Self::SetShowInGameModelTipCloseAction},
        {L"GetGameInfo", &Self::GetGameInfo},
        {L"SetDoneSpeedUpStatus", &Self::SetDoneSpeedUpStatus},
        {L"IsModuleValidate", &Self::IsModuleValidate},
        {L"AddGameModelOptInfo", &Self::AddGameModelOptInfo},
        {L"GetGameModelOptInfo", &Self::GetGameModelOptInfo},
        {L"GetGameModelOptCount", &Self::GetGameModelOptCount},
        {L"GetGameTime", &Self::GetGameTime},
    };
    // Stopping removes the object with its methods, so they are bound again on every start.
    if (!m_serving) {
        for (const auto& method : kMethods) {
            server->RegisterMethod(kGameModelObject, method.name, PellixExecWrap<Self>::Create(this, method.handler));
        }
        m_serving = true;
    }
    server->StartServing(kGameModelObject);
    if (!m_subscribed) {
        m_subscribed = SubscribeIpcEvent<KNoInterruptDef::KGameNotify>(KNoInterruptDef::kGameEvent, this,
                                                                       &KNoInterruptDef::KGameNotify::OnIpcEvent);
    }
}

void KSpdGameModelMgr::Stop() {
    pellix::IServer* server = GetIpcInterface();
    if (!server) return;
    if (m_serving) {
        server->StopServing(kGameModelObject);
        server->RemoveObject(kGameModelObject);
        m_serving = false;
    }
    if (m_subscribed) {
        UnsubscribeIpcEvent<KNoInterruptDef::KGameNotify>(KNoInterruptDef::kGameEvent, this,
                                                          &KNoInterruptDef::KGameNotify::OnIpcEvent);
        m_subscribed = false;
    }
}

void KSpdGameModelMgr::OnGameNotify(int gameMode, const std::vector<GameWindowRecord>& games) {
    if (gameMode != 0)
        OnGameStart(games);
    else
        OnGameEnd(games);
}

void KSpdGameModelMgr::OnGameStart(const std::vector<GameWindowRecord>& games) {
    m_startTime.store(Now());
    switch (DecideGameStart(InGameMode(), IsBallShowSetting() != 0, GetGameAccelerate() != 0)) {
        case GameStart::TimeOnly:
            return;
        case GameStart::PopOnly:
            PopupGameModePop(games, true);
            return;
        case GameStart::Enter:
            break;
    }
    SetBallGameMode(1);
    if (!games.empty()) {
        const std::lock_guard lock(m_lock);
        m_currentGame = games.front();
    }
    rz::ModifyBallStatus(kGameStatus, 0, kWeatherUnchanged, CurrentGame().tid);
    PopupGameModePop(games, true);
    m_inGameMode.store(1);
    m_openedSpeedUpWnd.store(0);
    m_doneSpeedUpStatus.store(0);
    const std::lock_guard lock(m_lock);
    m_optLists.clear();
}

void KSpdGameModelMgr::OnGameEnd(const std::vector<GameWindowRecord>& games) {
    m_endTime.store(Now());
    if (!GameEndActs(InGameMode(), IsBallShowSetting() != 0)) return;
    SetBallGameMode(0);
    {
        KPopControlClient pop;
        pop.SetPopName(L"speedup_game_tip");
        (void)pop.AskWithValue(0);
    }
    rz::ModifyBallStatus(0, kGameStatus, kWeatherUnchanged, 0);
    m_inGameMode.store(0);
    {
        const std::lock_guard lock(m_lock);
        m_currentGame = GameWindowRecord{};
    }
    m_openedSpeedUpWnd.store(0);
    m_tipCloseAction.store(0);
    m_doneSpeedUpStatus.store(0);
    PopupGameModePop(games, false);
}

GameWindowRecord KSpdGameModelMgr::CurrentGame() const {
    const std::lock_guard lock(m_lock);
    return m_currentGame;
}

int32_t KSpdGameModelMgr::GetGameModelStatus(pellix::IParamBag* /*in*/, pellix::IParamBag* out) {
    if (out) out->SetInt(L"is_game_model", InGameMode() ? 1 : 0);
    return 0;
}

int32_t KSpdGameModelMgr::SetOpenedSpdUpWnd(pellix::IParamBag* in, pellix::IParamBag* /*out*/) {
    if (in && InGameMode()) m_openedSpeedUpWnd.store(in->GetInt(L"opened_spd_wnd", 0) > 0 ? 1 : 0);
    return 0;
}

int32_t KSpdGameModelMgr::SetShowInGameModelTipCloseAction(pellix::IParamBag* in, pellix::IParamBag* /*out*/) {
    // The action is kept as one byte.
    if (in && InGameMode()) m_tipCloseAction.store(uint8_t(in->GetInt(L"in_gamemodel_tip_close_action", 2)));
    return 0;
}

int32_t KSpdGameModelMgr::GetGameInfo(pellix::IParamBag* /*in*/, pellix::IParamBag* out) {
    if (!out) return 0;
    const std::vector<GameWindowRecord> windows = QueryNoInterruptState().windows;
    const std::lock_guard lock(m_lock);
    const GameWindowRecord* game = ReportedGame(m_currentGame, windows);
    if (!game) return 0;
    out->SetInt(L"softID", game->tid);
    out->SetString(L"softname", game->displayName.c_str());
    out->SetString(L"softpath", game->path.c_str());
    out->SetInt(L"gameID", game->gid);
    return 0;
}

int32_t KSpdGameModelMgr::SetDoneSpeedUpStatus(pellix::IParamBag* in, pellix::IParamBag* /*out*/) {
    if (in && InGameMode()) m_doneSpeedUpStatus.fetch_or(static_cast<uint32_t>(in->GetInt(L"done_spd_status", 0)));
    return 0;
}

int32_t KSpdGameModelMgr::IsModuleValidate(pellix::IParamBag* in, pellix::IParamBag* out) {
    if (in && out) out->SetInt(L"validate", 0);
    return 0;
}

int32_t KSpdGameModelMgr::AddGameModelOptInfo(pellix::IParamBag* in, pellix::IParamBag* /*out*/) {
    if (!in || !InGameMode()) return -1;
    std::vector<GameOptItem> items = ReadGameOptItems(in);
    if (items.empty()) return -1;
    const std::lock_guard lock(m_lock);
    m_optLists.push_back(std::move(items));
    return 0;
}

int32_t KSpdGameModelMgr::GetGameModelOptInfo(pellix::IParamBag* in, pellix::IParamBag* out) {
    if (!in || !out) return 0;
    const int index = in->GetInt(L"index", -1);
    const std::lock_guard lock(m_lock);
    if (index >= 0 && size_t(index) < m_optLists.size()) WriteGameOptItems(out, m_optLists[size_t(index)]);
    return 0;
}

int32_t KSpdGameModelMgr::GetGameModelOptCount(pellix::IParamBag* in, pellix::IParamBag* out) {
    if (!in || !out) return 0;
    const std::lock_guard lock(m_lock);
    out->SetInt(L"opt_times", static_cast<int32_t>(m_optLists.size()));
    return 0;
}

int32_t KSpdGameModelMgr::GetGameTime(pellix::IParamBag* /*in*/, pellix::IParamBag* out) {
    if (out) out->SetInt(L"gamemode_time", GameRunSeconds(m_startTime.load(), m_endTime.load()));
    return 0;
}

void KSpdGameModelMgr::SetBallGameMode(int on) {
    KPellixIpcCall call(L"KSmallGlidePad");
    call.SetString(L"cmd", L"SetParam");
    call.SetString(L"param", rz::Format(L"SetGameMode:%d", on).c_str());
    (void)call.Call(L"Navigate");
}

void KSpdGameModelMgr::PopupGameModePop(const std::vector<GameWindowRecord>& games, bool show) {
    KPellixIpcCall call(L"KSpeedupIPCServer");
    call.SetInt(L"from", 10);
    call.SetInt(L"show", show ? 1 : 0);
    call.SetInt(L"gameid", games.empty() ? 0 : games.back().gid);
    (void)call.Call(L"PopupGameModePop");
}

NoInterruptState KSpdGameModelMgr::QueryNoInterruptState() {
    NoInterruptState state;
    KPellixIpcCall call(L"KFullScreenDetectPlugin");
    if (call.Call(L"QueryNoInterruptState") != 0) return state;
    state.noint = call.GetInt(L"noint", 0);
    state.fullscreen = call.GetInt(L"fullscreen", 0);
    state.playgame = call.GetInt(L"playgame", 0);
    state.windows = ParseGameWindowList(call.Output());
    return state;
}

}  // namespace rz
