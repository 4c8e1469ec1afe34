/*
 * Decides what a visitor's speech bubble shows and spawns it. A roll against the text threshold
 * chooses between a spoken line and a face; for a line, the dialogue table is filtered by the
 * situation and one matching row is drawn at random. The outcome becomes spawn data with a fresh
 * entity id and the visitor's own id.
 */
#include "engine/core/Random.h"
#include "framework/datatable/DataTable.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/arenas/TrainingArea.h"
#include "game/club/people/Trainee.h"
#include "game/data/rows/DRBuild.h"
#include "game/data/rows/DRDialog.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/effects/EffectSpawnData.h"
#include "game/frame/entity/EntityExtension.h"

namespace Pavondel2
{

std::vector<const DRDialog*> Trainee::GetDialogCandidates(DRDialog::TriggerPosition position,
                                                          DRDialog::ConditionType condition,
                                                          Emotion emotion) const
{
    // A missing table gives an empty list, which ShowEffectBubble handles just like a situation
    // without a matching line.
    const auto* dialogs = ArenaTables::Get<DRDialog>();
    if (dialogs == nullptr)
    {
        return {};
    }
    // InnerFull goes by the plot's building and ignores position and emotion. Rows with building
    // id 0 fit everywhere: at a plot whose build has id 7, rows for 7 and 0 qualify; without a
    // plot or build, only those for 0.
    if (condition == DRDialog::ConditionType::InnerFull)
    {
        const TrainingArea* plot = GetTrainingArea();
        const int buildingId = plot != nullptr && plot->Build() != nullptr ? plot->Build()->Id() : 0;
        return dialogs->GetDataRows(
            [buildingId](const DRDialog& row)
            {
                return row.Type() == DRDialog::ConditionType::InnerFull &&
                       (row.BuildingId() == buildingId || row.BuildingId() == 0);
            });
    }
    // None acts as a wildcard here: rows of every emotion pass, not just those marked None.
    if (emotion == Emotion::None)
    {
        return dialogs->GetDataRows([position, condition](const DRDialog& row)
                                    { return row.Type() == condition && row.Position() == position; });
    }
    return dialogs->GetDataRows(
        [position, condition, emotion](const DRDialog& row)
        { return row.Type() == condition && row.Position() == position && row.Emotion() == emotion; });
}

void Trainee::ShowEffectBubble(DRDialog::TriggerPosition position, DRDialog::ConditionType condition,
                               Emotion emotion)
{
    ShowEffectBubble(position, condition, emotion, engine::Random::Shared().Range(0.0f, 1.0f));
}

void Trainee::ShowEffectBubble(DRDialog::TriggerPosition position, DRDialog::ConditionType condition,
                               Emotion emotion, float percent)
{
    const int id = EntityExtension::GenerateSerialId();
    int type = Constant::Entity::EffectBubble;
    const DRDialog* dialog = nullptr;
    // The bound is inclusive: at a threshold of 0.25, a percent of 0.25 still tries for text,
    // while 0.3 keeps the face and never reads the table.
    if (percent <= m_BubbleRectangleActivePercent)
    {
        const std::vector<const DRDialog*> candidates = GetDialogCandidates(position, condition, emotion);
        if (!candidates.empty())
        {
            // The drawn index relies on the integer Range leaving out its upper end.
            type = Constant::Entity::EffectBubbleRectangle;
            dialog = candidates[static_cast<size_t>(
                engine::Random::Shared().Range(0, static_cast<int>(candidates.size())))];
        }
        else if (emotion == Emotion::None)
        {
            // No line to say and no face to make: nothing is shown rather than an empty bubble.
            return;
        }
        // Without a line for the situation the face says it.
    }
    // For a face, dialog is still null here.
    auto data = std::make_shared<BubbleEffectData>(id, type, Id(), emotion, dialog);
    data->SetUseNativeScale(true);
    data->SetPosition({0.0f, BubbleHeight, 0.0f});
    EntityExtension::ShowEffectBubble(*GameEntry::Entity, data);
}

} // namespace Pavondel2
