// The "pagitem" control: shows a PAG animation through the engine library beside the host program,
// with the segments its layout lists. Hovering its hot region plays segment 3, leaving it segment 4;
// the engine's new frames repaint the control through the host window.
#pragma once

#include "lmui/lm_window.h"
#include "suite/vantoreel.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class CLmPagItem : public CLmWindow, public pag::IPagItemCallBack {
public:
    static constexpr int kHoverSegment = 3;
    static constexpr int kLeaveSegment = 4;
    // A region edge written "-0": the item's own right or bottom edge.
    static constexpr int kOwnEdge = -1;

    struct Segment {
        int type = 1;
        int64_t startFrame = 0;
        int64_t endFrame = 0;
        int64_t durationMs = 0;
        int loop = 0;
        int canInterrupt = 1;
        RECT region{};
    };

    ~CLmPagItem() override;

    const char* GetObjectClass() const override { return "pagitem"; }
    BOOL Load(const TiXmlElement* element) override;
    HRESULT SetAttribute(const char* name, const char* value, BOOL loading) override;
    uint32_t HitTest(int x, int y, BOOL deep) override;
    bool ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // Once: a player for the item's size, with every segment. A failed creation is not retried.
    virtual void CreatePlayer();
    virtual void DestroyPlayer();
    // The engine's answers; 0 without a player.
    virtual int PlayPag(int type, int argument);
    virtual int SignalPag(int value);

    // pag::IPagItemCallBack
    int OnPagUpdate(int frame, double progress) override;
    int OnPagNotify(int event) override;

    // The hot region in the container's coordinates: segment 3's region, else the item's rectangle.
    [[nodiscard]] RECT HotRegion() const;
    [[nodiscard]] const std::map<int, Segment>& Segments() const { return m_segments; }
    [[nodiscard]] const std::wstring& PagFile() const { return m_path; }
    [[nodiscard]] pag::PlayerHandle Player() const { return m_player; }
    [[nodiscard]] bool IsHovered() const { return m_hover; }

private:
    void LoadSegment(const TiXmlElement& element);
    void DrawPlayer(HDC dc);

    bool m_hover = false;
    int m_offscreen = 1;
    bool m_created = false;
    int m_rgbFix = 1;
    std::wstring m_path;
    pag::PlayerHandle m_player = 0;
    std::map<int, Segment> m_segments;
};

// "l,t,r,b" with spaces ignored: true with exactly four values; "-0" on the right or bottom is
// CLmPagItem::kOwnEdge, other right and bottom values go through `scale`.
bool LmParsePagRegion(const char* text, const std::function<int(int)>& scale, RECT& region);
