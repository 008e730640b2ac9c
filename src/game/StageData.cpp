// StageData from a stage record.
#include "game/StageData.h"

#include <algorithm>

#include "game/StageFormat.h"

StageData StageData::FromDesc(const StageDesc& desc) {
    StageData stage;
    if (desc.present == 0) {
        return stage;
    }
    stage.reserved1 = desc.reserved1;
    stage.reserved2 = desc.reserved2;
    stage.background = desc.background;
    stage.bossIndex = desc.bossIndex;
    stage.checkpointCursor = 0;
    stage.leaderIndices = desc.leaderIndices;
    stage.checkpoints = desc.checkpoints;
    stage.templateIndices = desc.templateIndices;
    stage.entryTicks = desc.entryTicks;
    stage.startX = desc.startX;
    // A well-made file has four lists of one length; enemies missing from
    // any list are left out rather than read past its end.
    const size_t count = std::min({desc.startX.size(), desc.templateIndices.size(),
                                   desc.entryTicks.size(), desc.leaderIndices.size()});
    stage.enemyCount = static_cast<int32_t>(count);
    return stage;
}
