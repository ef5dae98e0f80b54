#pragma once
// Designs the game's 117 levels from code, in the order they are played.
#include <string>
#include <vector>

#include "tools/databuild/levels/LevelGrid.h"

namespace databuild {

constexpr int kLevelCount = 117;

// What the designer intends for one level; the grid follows from it.
struct LevelPlan {
    int iNumber = 1;            // 1-based
    int iColours = 3;           // distinct colours used
    int iDepth = 3;             // lowest row the shape may reach
    int iTargetBalls = 30;      // about how many balls the board holds
    int iShape = 0;             // index into the shape catalogue
    double dClustering = 0.7;   // chance that a ball takes a neighbour's colour
    std::vector<int> specials;  // special ball types to place, one entry per ball
    int iObstacles = 0;
};

LevelPlan PlanLevel(int iNumber);
CLevelGrid DesignLevel(const LevelPlan& plan);
std::vector<CLevelGrid> DesignAllLevels();
const char* ShapeName(int iShape);

// Small deterministic generator for the designer (xorshift32 with a fixed seed).
class CLevelRandom {
public:
    explicit CLevelRandom(uint32_t uSeed) : uState(uSeed ? uSeed : 1u) {}
    uint32_t Next();
    int Below(int n);       // 0 .. n-1
    double Unit();          // 0 .. 1
    bool Chance(double p) { return Unit() < p; }
private:
    uint32_t uState;
};

}  // namespace databuild
