#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "game/frame/ui/BaseAnimateForm.h"

#include <string>
#include <vector>

namespace engine
{
class Button;
class Image;
class SceneObject;
class Text;
} // namespace engine

namespace Pavondel2
{

class DRBook;

// One book slot of the combining form: slot Index shows book Index + 1 with its count.
//
// Template type "CombineBookItem"; fields: "Index", the parts "NumText", "ExpText", "SelfButton",
// "Icon", "SparkImg" by path.
class CombineBookItem : public engine::Component
{
public:
    int Index = 0;
    engine::Text* NumText = nullptr;
    engine::Text* ExpText = nullptr;
    engine::Button* SelfButton = nullptr;
    engine::Image* Icon = nullptr;
    engine::SceneObject* SparkImg = nullptr;

    void OnShow();
    void SetSelected(bool selected);
    void UpdateCount();
    const DRBook* GetBookData() const { return m_BookData; }

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    const DRBook* m_BookData = nullptr;
};

// Book combining: two copies of a book and jade make one copy of the next book.
//
// Template type "CombineForm"; fields: "Items" (paths of the CombineBookItem slots, in order), the
// parts "PrevButton", "NextButton", "UpgradeButton", "NotEnoughObject", "CostText", "BoardObject",
// "TextLock", "TextRaw", "PanelCombine", "NameText", "HighBook", "LowBook1", "LowBook2", "LowText1",
// "LowText2", "BoardBook", "NotGainText", "BookL", "BookR", "NewBook" by path, and the UI sprites
// "GreyButtonSprite", "GreenButtonSprite". A combination flies BookL and BookR ("Move") into the
// result, then NewBook rises ("MoveUp") and fades ("Vanish"); a short counter pulses ("Warning").
class CombineForm : public BaseAnimateForm
{
public:
    // The jade source number of combining.
    static constexpr int JadeSource = -4;

    std::vector<CombineBookItem*> Items;
    engine::Button* PrevButton = nullptr;
    engine::Button* NextButton = nullptr;
    engine::Button* UpgradeButton = nullptr;
    engine::SceneObject* NotEnoughObject = nullptr;
    engine::Text* CostText = nullptr;
    engine::SceneObject* BoardObject = nullptr;
    engine::SceneObject* TextLock = nullptr;
    engine::SceneObject* TextRaw = nullptr;
    engine::SceneObject* PanelCombine = nullptr;
    engine::Text* NameText = nullptr;
    engine::Image* HighBook = nullptr;
    engine::Image* LowBook1 = nullptr;
    engine::Image* LowBook2 = nullptr;
    engine::Text* LowText1 = nullptr;
    engine::Text* LowText2 = nullptr;
    engine::Image* BoardBook = nullptr;
    engine::Text* NotGainText = nullptr;
    engine::Image* BookL = nullptr;
    engine::Image* BookR = nullptr;
    engine::Image* NewBook = nullptr;
    std::string GreyButtonSprite = "U_ButtonGrey";
    std::string GreenButtonSprite = "U_ButtonGreen";

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void SelectItem(int index);
    void OnCombineClicked();
    int CurrentSelectedIndex() const { return m_SelectedIndex; }
    float CompoundCost() const { return m_CompoundCost; }
    bool IsCombining() const { return m_Combining.IsRunning(); }
    // The first slot that combining makes.
    CombineBookItem* SecondBookItem() const { return Items.size() > 1 ? Items[1] : nullptr; }
    // The tutorial's hands on the first slot made by combining and on the combine button.
    engine::Vector3 GetSecondBookPosition() const;
    engine::Vector3 GetBtnCombinePosition() const;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    engine::Sequence CombineCo(const DRBook* book);
    void RewindAnimations();
    void SetWarning(engine::Text* counter, bool on);

    int m_SelectedIndex = 0;
    float m_CompoundCost = 0.0f;
    engine::SequenceHandle m_Combining;
};

} // namespace Pavondel2
