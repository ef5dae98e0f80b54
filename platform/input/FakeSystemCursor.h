#pragma once
// A system cursor for tests: a position the test moves, and a record of warps
// and confinements. Installed for as long as it lives.
#include <vector>

#include "platform/input/SystemCursor.h"

namespace platform::input {

class FakeSystemCursor final : public SystemCursor {
public:
    struct Point {
        int x;
        int y;
        bool operator==(const Point&) const = default;
    };

    FakeSystemCursor() { InstallCursor(this); }
    ~FakeSystemCursor() override { InstallCursor(nullptr); }
    FakeSystemCursor(const FakeSystemCursor&) = delete;
    FakeSystemCursor& operator=(const FakeSystemCursor&) = delete;

    void GetPosition(int& x, int& y) override
    {
        x = iX;
        y = iY;
        ++iReads;
    }
    // A warp moves the pointer like the real one (no confinement applied here).
    void SetPosition(int x, int y) override
    {
        iX = x;
        iY = y;
        vWarps.push_back({x, y});
    }
    void Confine(const CursorRect& rect) override
    {
        bConfined = true;
        rcConfine = rect;
        ++iConfines;
    }
    void Release() override
    {
        bConfined = false;
        ++iReleases;
    }

    void MoveTo(int x, int y)
    {
        iX = x;
        iY = y;
    }

    int iX = 0;
    int iY = 0;
    int iReads = 0;
    bool bConfined = false;
    CursorRect rcConfine;
    int iConfines = 0;
    int iReleases = 0;
    std::vector<Point> vWarps;
};

}  // namespace platform::input
