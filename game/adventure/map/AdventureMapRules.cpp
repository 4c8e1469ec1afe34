/*
 * Computes the adventure map's layout, node states, win rates, picker and list states from the
 * values passed in, without touching a scene. Layout walks the cells in order and finds each
 * position from the stored one of its predecessor, using PositionKey for the lookup.
 * PreviousRecord supplies the earlier record that StateOf needs to decide whether a node can be
 * played, while ArrowLit searches the progress by itself. NeedFor prepares the need that
 * CalWinRate takes, and WinRateText turns a rate into text. No state is kept between calls.
 */
#include "game/adventure/map/AdventureMapRules.h"

#include "engine/core/Mathf.h"
#include "engine/text/Format.h"
#include "game/data/records/AdventureInfo.h"
#include "game/data/records/ChapterInfo.h"
#include "game/data/rows/DRChapter.h"

#include <algorithm>
#include <map>

namespace Pavondel2
{

namespace
{

// Both members are finished panel positions, not offsets, so Layout can store them as they are.
struct Step
{
    engine::Vector2 Arrow;
    engine::Vector2 Cell;
};

// Offsets from the previous cell: 140 = item + arrow height, 144 = item + arrow width.
Step StepFrom(engine::Vector2 p, Direction dir)
{
    // The arrow is placed half its own size into the gap between the cells: 90 + 25 = 115 above,
    // 25 below, 120 + 12 = 132 to the right and 12 to the left. From a cell at (20, 120), Right
    // gives the arrow (152, 155) and the cell (164, 120).
    switch (dir)
    {
    case Direction::Up:
        return {{p.x + 72.0f, p.y + 115.0f}, {p.x, p.y + 140.0f}};
    case Direction::Down:
        return {{p.x + 72.0f, p.y - 25.0f}, {p.x, p.y - 140.0f}};
    case Direction::Left:
        return {{p.x - 12.0f, p.y + 35.0f}, {p.x - 144.0f, p.y}};
    case Direction::Right:
        return {{p.x + 132.0f, p.y + 35.0f}, {p.x + 144.0f, p.y}};
    default:
        // A direction outside the four puts both the arrow and the cell on top of the previous
        // cell.
        return {p, p};
    }
}

bool Lit(const ChapterInfo* previous)
{
    return previous != nullptr && previous->Passed;
}

} // namespace

// A main cell of chapter 3 whose type has the value 2 gets "3-2"; a sub cell 1 of that type under
// it gets "3-1-2". The parent adds its chapter but not its type, so sub cells of two parents with
// the same chapter number can share a key.
std::string AdventureMapRules::PositionKey(const MapItemInfo& cell, const MapItemInfo* parent)
{
    if (parent != nullptr)
    {
        return engine::Format("{0}-{1}-{2}", parent->Chapter, cell.Chapter, static_cast<int>(cell.Type));
    }
    return engine::Format("{0}-{1}", cell.Chapter, static_cast<int>(cell.Type));
}

// The result points into cells, including the nested sub cells, so the caller must keep that
// vector alive and unchanged while using it.
std::vector<AdventureMapRules::Placed> AdventureMapRules::Layout(const std::vector<MapItemInfo>& cells,
                                                                 float panelHeight)
{
    std::vector<Placed> out;
    std::map<std::string, engine::Vector2> positions;
    // try_emplace leaves an existing key alone, which is what keeps the first position; plain
    // assignment would move the starting point of later cells.
    auto store = [&positions](const std::string& key, engine::Vector2 p) { positions.try_emplace(key, p); };
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        const MapItemInfo& cell = cells[i];
        Placed placed{&cell, nullptr, {}, std::nullopt, cell.Type != ChapterType::Empty};
        if (i == 0)
        {
            // The first cell has no predecessor and thus no arrow. Up starts it near the top, at y
            // 740 for a panel height of 1000 (1000 - 90 - 170); any other direction starts it at y
            // 120.
            placed.Position = cell.Dir == Direction::Up
                                  ? engine::Vector2{MarginLeft, panelHeight - (ItemHeight + MarginTop)}
                                  : engine::Vector2{MarginLeft, 120.0f};
        }
        else
        {
            const Step step = StepFrom(positions[PositionKey(cells[i - 1], nullptr)], cell.Dir);
            placed.Arrow = step.Arrow;
            placed.Position = step.Cell;
        }
        const std::string key = PositionKey(cell, nullptr);
        store(key, placed.Position);
        out.push_back(placed);
        if (cell.Type == ChapterType::Empty)
        {
            // An empty cell's sub cells are not laid out, but its position is already stored, so
            // the next main cell can still step from it.
            continue;
        }
        for (std::size_t j = 0; j < cell.SubMapItemInfos.size(); ++j)
        {
            const MapItemInfo& sub = cell.SubMapItemInfos[j];
            // The first sub cell branches off its main cell and each later one off the sub cell
            // before it. None of this moves the main path, which goes on from the main cell's own
            // key.
            const engine::Vector2 previous =
                j == 0 ? positions[key] : positions[PositionKey(cell.SubMapItemInfos[j - 1], &cell)];
            const Step step = StepFrom(previous, sub.Dir);
            store(PositionKey(sub, &cell), step.Cell);
            out.push_back(Placed{&sub, &cell, step.Cell, step.Arrow, sub.Type != ChapterType::Empty});
        }
    }
    return out;
}

AdventureMapRules::NodeState AdventureMapRules::StateOf(const ChapterInfo& own, const ChapterInfo* previous,
                                                        bool isCurrentProgress)
{
    NodeState state;
    // A passed node returns early with AbleToPass and ChestGlow still false, so it can't be played
    // or collected a second time.
    if (own.Passed)
    {
        state.Look = NodeLook::Pass;
        state.Visible = own.Type != ChapterType::Obstacle;
        state.ChestOpen = true;
        return state;
    }
    if (previous != nullptr)
    {
        state.AbleToPass = previous->Passed;
    }
    else
    {
        state.AbleToPass = isCurrentProgress;
    }
    state.Look = state.AbleToPass ? NodeLook::Normal : NodeLook::Lock;
    state.ChestGlow = state.AbleToPass;
    return state;
}

ChapterInfo* AdventureMapRules::RecordOf(AdventureInfo& progress, const DRChapter& row,
                                         const DRChapter* parentRow)
{
    if (parentRow == nullptr)
    {
        return progress.GetChapterInfo(row);
    }
    ChapterInfo* main = progress.GetChapterInfo(*parentRow);
    // A sub record is searched only inside its main record, so a missing main record gives null
    // for the sub node too.
    return main != nullptr ? main->GetSubChapterInfo(row.SubChapter(), row.Type()) : nullptr;
}

const ChapterInfo* AdventureMapRules::PreviousRecord(AdventureInfo& progress, const DRChapter& row,
                                                     const DRChapter* parentRow)
{
    ChapterInfo* own = RecordOf(progress, row, parentRow);
    if (own == nullptr)
    {
        return nullptr;
    }
    if (parentRow == nullptr)
    {
        // The first main node gets null, which StateOf takes as the sign to go by
        // isCurrentProgress instead of an earlier record.
        return row.Chapter() < 2 ? nullptr : progress.GetPreviousChapterInfo(own, nullptr);
    }
    ChapterInfo* main = progress.GetChapterInfo(*parentRow);
    return progress.GetPreviousChapterInfo(own, main);
}

bool AdventureMapRules::ArrowLit(AdventureInfo& progress, const MapItemInfo& cell, const MapItemInfo* parent)
{
    const int parentChapter = parent != nullptr ? parent->Chapter : 0;
    // An empty cell is looked up by chapter number alone, whatever type the record there has.
    ChapterInfo* record = cell.Type != ChapterType::Empty
                              ? progress.GetChapterInfo(cell.Chapter, cell.Type, parentChapter)
                              : progress.GetChapterInfoIgnoreType(cell.Chapter, parentChapter);
    if (record == nullptr)
    {
        return false;
    }
    if (record->Passed)
    {
        return true;
    }
    if (parent != nullptr)
    {
        ChapterInfo* main = progress.GetChapterInfo(parent->Chapter, parent->Type, 0);
        if (main == nullptr)
        {
            return false;
        }
        // The first sub cell hangs directly on its main cell, so that record decides instead of a
        // neighbour in the sub list.
        if (cell.Chapter < 2)
        {
            return main->Passed;
        }
        const int index = main->IndexOfChapterInfo(record);
        // The index must be above 0 before 1 is subtracted; a record at the front has none before
        // it and its arrow stays dark.
        return index > 0 && Lit(&main->SubChapterInfos[static_cast<std::size_t>(index - 1)]);
    }
    const int index = progress.IndexOfChapterInfo(record);
    return index > 0 && Lit(&progress.ChapterInfos[static_cast<std::size_t>(index - 1)]);
}

float AdventureMapRules::CalWinRate(const std::vector<float>& rates, int count, int need, float bonus)
{
    if (count < need || rates.empty())
    {
        return 0.0f;
    }
    const int n = static_cast<int>(rates.size());
    if (need <= 0)
    {
        return rates.front() + bonus;
    }
    // With rates 0.5, 0.7, 0.9 and a need of 2, a count of 3 gives k 0 and remainder 1, so the
    // rate is 0.5 + 0.2 / 2 = 0.6. A count of 7 gives k 2, the last entry, and stays at 0.9.
    const int k = count / need - 1;
    float rate = rates[static_cast<std::size_t>(std::min(k, n - 1))];
    const int r = count % need;
    if (r != 0 && k < n - 1)
    {
        rate += (rates[static_cast<std::size_t>(k + 1)] - rate) / static_cast<float>(need) *
                static_cast<float>(r);
    }
    return rate + bonus;
}

std::string AdventureMapRules::WinRateText(float rate, bool shown)
{
    if (!shown)
    {
        return "??%";
    }
    // Ties go to the even number: 0.125 becomes "12%" and 0.375 becomes "38%".
    return engine::Format("{0}%",
                          static_cast<int>(engine::Mathf::RoundToEven(static_cast<double>(rate * 100.0f))));
}

std::optional<std::string> AdventureMapRules::AdditionalWinRateText(float rate)
{
    if (rate <= 0.0f)
    {
        return std::nullopt;
    }
    return engine::Format("+{0}%",
                          static_cast<int>(engine::Mathf::RoundToEven(static_cast<double>(rate * 100.0f))));
}

int AdventureMapRules::NeedFor(int conditionValue, std::optional<int> reduceTarget)
{
    if (!reduceTarget.has_value())
    {
        return conditionValue;
    }
    // A need of 2 lowered by 5 becomes 0, which CalWinRate answers with the first rate plus the
    // bonus.
    return std::max(0, conditionValue - *reduceTarget);
}

AdventureMapRules::Picker AdventureMapRules::PickerAdd(Picker picker, int n, bool pastTutorial)
{
    // The count is clamped to the pool, while Min and Max only switch the buttons. With a Total of
    // 5, a count of 4 stepped by 3 ends at 5.
    picker.Count = std::max(0, std::min(picker.Count + n, picker.Total));
    picker.MinusEnabled = pastTutorial && picker.Count > picker.Min;
    picker.PlusEnabled = picker.Count < picker.Max;
    picker.Fill =
        picker.Total > 0 ? static_cast<float>(picker.Count) / static_cast<float>(picker.Total) : 0.0f;
    return picker;
}

AdventureMapRules::MapState AdventureMapRules::ListState(int mapId, int currentMapId, bool currentPassed,
                                                         bool clubUnlocked, bool savedPassed)
{
    // With current map 3, map 5 is locked whatever the flags say, and map 4 is let through only if
    // map 3 is passed and the club unlocked. It then reaches the last line, where savedPassed
    // picks Finished or Open, as for earlier maps.
    if (mapId > currentMapId && !(mapId == currentMapId + 1 && currentPassed && clubUnlocked))
    {
        return MapState::Locked;
    }
    if (mapId == currentMapId)
    {
        return currentPassed ? MapState::Finished : MapState::Playing;
    }
    return savedPassed ? MapState::Finished : MapState::Open;
}

} // namespace Pavondel2
