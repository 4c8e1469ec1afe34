#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/text/Json.h"
#include "game/club/arenas/ArenaFormData.h"
#include "game/data/rows/DRUpgradeUI.h"
#include "game/frame/ui/HasTaskForm.h"

#include <any>
#include <memory>

namespace engine
{
class Transform;
}

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

class UpgradeItem;

// What the arena, reception and recruit upgrade forms share: the open data (UpgradeFormData), the
// container of their rows, and from opening to closing the upgrade event, on which each form
// refreshes its rows.
//
// Derived forms read their fields through ReadFields, which binds "ItemContainer" and "BtnClose".
class BaseUpgradeForm : public HasTaskAnimateForm
{
public:
    engine::Transform* ItemContainer = nullptr;

    int Index() const { return m_Index; }
    // Recruit when the form was opened without upgrade data (logged).
    DRUpgradeUI::UpgradeType UpgradeType() const;
    const std::shared_ptr<UpgradeFormData>& Data() const { return m_Data; }

    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    // A level was bought or a desk opened (UpgradeEventArgs); nothing in the base.
    virtual void OnItemUpgraded(const void* sender, const framework::GameEventArgs& e);
    // The close button and every row under ItemContainer but item; the tutorial leaves one row
    // pressable with false.
    virtual void EnableButtonsExcept(UpgradeItem* item, bool value);

protected:
    BaseUpgradeForm() = default;

    void ReadFields(const engine::JsonValue& fields, engine::TemplateReferences& refs);

    std::shared_ptr<UpgradeFormData> m_Data;
    int m_Index = -1;

private:
    bool m_Subscribed = false;
};

} // namespace Pavondel2
