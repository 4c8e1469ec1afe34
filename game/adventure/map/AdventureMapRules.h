#pragma once

#include "engine/core/Vector.h"
#include "game/data/Enums.h"
#include "game/data/MapItemInfo.h"

#include <optional>
#include <string>
#include <vector>

namespace Pavondel2
{

class AdventureInfo;
class ChapterInfo;
class DRAdventureMap;
class DRChapter;

// The adventure map's rules that need no scene: where the layout puts every node and arrow, what a
// node and an arrow show for a progress, the chapter panel's win rate and picker, and whether an entry
// of the map list is open.
class AdventureMapRules
{
public:
    AdventureMapRules() = delete;

    static constexpr float ItemWidth = 120.0f;
    static constexpr float ItemHeight = 90.0f;
    static constexpr float ArrowWidth = 24.0f;
    static constexpr float ArrowHeight = 50.0f;
    static constexpr float MarginTop = 170.0f;
    static constexpr float MarginLeft = 20.0f;

    // One laid-out cell: its position in the map panel (from the bottom-left), the arrow leading to it
    // (none for the very first cell), and the cell itself. Parent is the main cell of a sub cell.
    struct Placed
    {
        const MapItemInfo* Cell = nullptr;
        const MapItemInfo* Parent = nullptr;
        engine::Vector2 Position;
        std::optional<engine::Vector2> Arrow;
        // Non-empty cells get a node; an empty main cell keeps its place and arrow only.
        bool HasNode = false;
    };
    // Main cells in order, each followed by its sub cells. A cell steps from its predecessor's stored
    // position; a key ("chapter-type", "parent-chapter-type" for a sub cell) keeps the first position
    // stored under it, so a later cell that looks up a repeated key finds the first one's place.
    static std::vector<Placed> Layout(const std::vector<MapItemInfo>& cells, float panelHeight);
    static std::string PositionKey(const MapItemInfo& cell, const MapItemInfo* parent);

    enum class NodeLook
    {
        Lock,
        Normal,
        Pass,
    };
    struct NodeState
    {
        NodeLook Look = NodeLook::Lock;
        // The node may be played or collected now.
        bool AbleToPass = false;
        // A passed obstacle is no longer drawn.
        bool Visible = true;
        // A treasure's chest glows while it can be collected.
        bool ChestOpen = false;
        bool ChestGlow = false;
    };
    // own: the node's record; previous: the record before it (the main record for sub node 1), null
    // for the first main node, which is playable only on the current map.
    static NodeState StateOf(const ChapterInfo& own, const ChapterInfo* previous, bool isCurrentProgress);
    // The record before a node's: see StateOf. parentRow is null for a main node.
    static const ChapterInfo* PreviousRecord(AdventureInfo& progress, const DRChapter& row,
                                             const DRChapter* parentRow);
    static ChapterInfo* RecordOf(AdventureInfo& progress, const DRChapter& row, const DRChapter* parentRow);

    // An arrow lights up as soon as the node it leads to can be reached. A first arrow with nothing
    // before it stays dark.
    static bool ArrowLit(AdventureInfo& progress, const MapItemInfo& cell, const MapItemInfo* parent);

    // The chance of a group of count when need must survive: each further multiple of need moves one
    // entry along rates, the remainder interpolates toward the next, the last entry holds beyond. A
    // need of 0 counts as met at the first entry. bonus (the statues') is added to any rate above 0.
    static float CalWinRate(const std::vector<float>& rates, int count, int need, float bonus);
    // "{0}%" of the rate rounded half to even, or "??%" while the rate is hidden.
    static std::string WinRateText(float rate, bool shown);
    // "+{0}%" of the additional rate, none while it is 0.
    static std::optional<std::string> AdditionalWinRateText(float rate);
    // The need the rate uses: a ReduceTarget item lowers it, never below 0.
    static int NeedFor(int conditionValue, std::optional<int> reduceTarget);

    // The adventurer picker: count steps by n within 0 and the pool; minus only after the tutorial and
    // above the minimum; plus below the maximum. An empty pool fills nothing.
    struct Picker
    {
        int Count = 0;
        int Total = 0;
        int Min = 0;
        int Max = 0;
        bool MinusEnabled = false;
        bool PlusEnabled = false;
        float Fill = 0.0f;
    };
    static Picker PickerAdd(Picker picker, int n, bool pastTutorial);

    enum class MapState
    {
        Locked,
        Open,
        Playing,
        Finished,
    };
    // A map entry for the current progress: every map up to the current one is open; the next one
    // opens once the current is wholly passed and its club is unlocked. savedPassed: the map's own
    // saved progress exists and is wholly passed.
    static MapState ListState(int mapId, int currentMapId, bool currentPassed, bool clubUnlocked,
                              bool savedPassed);
};

} // namespace Pavondel2
