#include "glidepad/game_window_record.h"

#include "common/text.h"

#include <string>

namespace rz {

namespace {

std::wstring Key(const wchar_t* pattern, size_t index) { return Format(pattern, int(index)); }

std::wstring ReadText(pellix::IParamBag* bag, const std::wstring& name) {
    const wchar_t* text = bag->GetString(name.c_str(), L"");
    return text ? text : L"";
}

}  // namespace

std::vector<GameWindowRecord> ParseGameWindowList(pellix::IParamBag* bag) {
    std::vector<GameWindowRecord> games;
    if (!bag) return games;
    for (size_t i = 0;; ++i) {
        GameWindowRecord game;
        game.pid = bag->GetInt(Key(L"pid%d", i).c_str(), 0);
        if (game.pid == 0) break;
        game.path = ReadText(bag, Key(L"path%d", i));
        game.gid = bag->GetInt(Key(L"gid%d", i).c_str(), 0);
        game.tid = bag->GetInt(Key(L"tid%d", i).c_str(), 0);
        game.displayName = ReadText(bag, Key(L"dispname%d", i));
        game.type = bag->GetInt(Key(L"type%d", i).c_str(), 0);
        game.visible = bag->GetInt(Key(L"visible%d", i).c_str(), 0);
        games.push_back(std::move(game));
    }
    return games;
}

void WriteGameWindowList(pellix::IParamBag* bag, const std::vector<GameWindowRecord>& games) {
    if (!bag) return;
    for (size_t i = 0; i < games.size(); ++i) {
        const GameWindowRecord& game = games[i];
        bag->SetInt(Key(L"pid%d", i).c_str(), game.pid);
        bag->SetString(Key(L"path%d", i).c_str(), game.path.c_str());
        bag->SetInt(Key(L"gid%d", i).c_str(), game.gid);
        bag->SetInt(Key(L"tid%d", i).c_str(), game.tid);
        bag->SetString(Key(L"dispname%d", i).c_str(), game.displayName.c_str());
        bag->SetInt(Key(L"type%d", i).c_str(), game.type);
        bag->SetInt(Key(L"visible%d", i).c_str(), game.visible);
    }
}

const GameWindowRecord* ReportedGame(const GameWindowRecord& current, const std::vector<GameWindowRecord>& games) {
    if (current.gid != 0) {
        for (const GameWindowRecord& game : games) {
            if (game.gid == current.gid) return &current;
        }
    }
    return games.empty() ? nullptr : &games.front();
}

}  // namespace rz
