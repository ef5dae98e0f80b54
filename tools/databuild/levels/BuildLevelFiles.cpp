// Contents of levels.jvd: "1.lvl" .. "117.lvl".
#include "tools/databuild/DataFile.h"
#include "tools/databuild/levels/LevelDesigner.h"

namespace databuild {

// Numbers start at one in design order: the board at index 0 becomes "1.lvl", holding that board's
// serialised form.
std::vector<DataFile> BuildLevelFiles() {
    std::vector<DataFile> files;
    const std::vector<CLevelGrid> levels = DesignAllLevels();
    for (size_t i = 0; i < levels.size(); ++i) files.push_back({std::to_string(i + 1) + ".lvl", levels[i].Serialise()});
    return files;
}

}  // namespace databuild
