#pragma once

#include "engine/assets/TemplateReferences.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/sequence/Sequence.h"
#include "engine/text/Json.h"
#include "game/frame/ui/BaseAnimateForm.h"
#include "game/frame/ui/UGuiForm.h"

#include <string>
#include <vector>

namespace engine
{
class Button;
class Image;
class RecyclingListView;
class SceneObject;
class Text;
class Transform;
class TweenAnimation;
} // namespace engine

namespace Pavondel2
{

class DRBook;
class DRRole;
class DRTutor;

// The free tutors' current rows, as every picker lists them: lowest level first, then by tutor id.
std::vector<const DRTutor*> FreeTutorRows();

// The recycling list of a picker: cells made from a UI item template, named "Row{index}" by their
// row so scripts and tests find their buttons.
class PickerList
{
public:
    // bind fills a cell for a row; init runs once on each new cell.
    void Init(engine::Transform* container, std::string itemAsset,
              std::function<void(engine::SceneObject& cell, int index)> bind,
              std::function<void(engine::SceneObject& cell)> init);
    // Waits for the cell template, then shows count rows from the top; completed is set at the end.
    engine::Sequence Fill(int count, bool* completed);
    void Clear();
    void EnableScroll(bool enable);
    engine::SceneObject* CellAt(int index) const;

private:
    engine::RecyclingListView* m_View = nullptr;
    engine::Transform* m_Container = nullptr;
    std::string m_Path;
    std::function<void(engine::SceneObject&)> m_InitCell;
};

// One row of the exercise picker: a free tutor with its experience now and after this exercise.
//
// Template type "RoleItem"; the parts "NameText", "SkillIcon", "AttrValueText", "LevelText", "Slider",
// "AddSlider" (filled images), "ExpText", "RoleIcon", "UpgradeButton" by path.
class RoleItem : public engine::Component
{
public:
    engine::Text* NameText = nullptr;
    engine::Image* SkillIcon = nullptr;
    engine::Text* AttrValueText = nullptr;
    engine::Text* LevelText = nullptr;
    engine::Image* Slider = nullptr;
    engine::Image* AddSlider = nullptr;
    engine::Text* ExpText = nullptr;
    engine::Image* RoleIcon = nullptr;
    engine::Button* UpgradeButton = nullptr;

    // book: an experience book whose value the after-bar shows, or null.
    void SetData(const DRTutor& tutor, const DRBook* book);
    const DRTutor* TutorData() const { return m_TutorData; }
    // The tutorial's hand on the choose button.
    engine::Vector3 GetBtnUpgradePosition() const;
    int Index = 0;

    void Update() override;
    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    const DRTutor* m_TutorData = nullptr;
    float m_AddFrom = 0.0f;
    float m_AddTo = 0.0f;
    float m_AddTime = -1.0f;
};

// The picker data of an exercise place.
struct RoleChooseFormData
{
    std::string PosString;
    int CdInMinutes = 0;
    int Position = 0;
};

// The exercise picker: the free tutors with their gain, and an optional book. Choosing a tutor
// starts the exercise and closes the picker; a second choice while it closes is ignored.
//
// Template type "RoleChooseForm"; the parts "TitleTetxt", "CdText", "AddAttrText", "ItemContainer"
// (a RecyclingListView), "BigRevertButton", "RevertButton", "BookIcon", "AddButton", "ImgAdd" by path.
class RoleChooseForm : public BaseAnimateForm
{
public:
    engine::Text* TitleTetxt = nullptr;
    engine::Text* CdText = nullptr;
    engine::Text* AddAttrText = nullptr;
    engine::Transform* ItemContainer = nullptr;
    engine::Button* BigRevertButton = nullptr;
    engine::Button* RevertButton = nullptr;
    engine::Image* BookIcon = nullptr;
    engine::Button* AddButton = nullptr;
    engine::Image* ImgAdd = nullptr;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    // Some unlocked book has copies.
    static bool HasBook();
    void OnBookSelected(const DRBook* book);
    void RemoveBook();
    void OnTutorChosen(int index);

    const DRBook* AddBook() const { return m_AddBook; }
    bool ShowCompleted() const { return m_ShowCompleted; }
    RoleItem* GetFirstRoleItem() const;
    void EnableScroll(bool enable) { m_List.EnableScroll(enable); }
    // Rolls the number parameter of text from start to end, stopping a roll that runs.
    void RollNumber(engine::Text* text, int start, int end);
    // The tutorial's hand on the book button.
    engine::Vector3 GetBtnAddPosition() const;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    void ShowBookTexts();
    void RefreshCells();
    int ShownExp() const;
    engine::Sequence RollCo(engine::Text* text, int start, int end);

    RoleChooseFormData m_Data;
    PickerList m_List;
    std::vector<const DRTutor*> m_Tutors;
    const DRBook* m_AddBook = nullptr;
    int m_ExpValue = 0;
    bool m_ShowCompleted = false;
    bool m_Chosen = false;
    bool m_Subscribed = false;
    engine::SequenceHandle m_RollNumber;
};

// One row of the book picker.
//
// Template type "BookItem"; the parts "NameText", "DescText", "CountText", "Icon", "TypeIcon",
// "ValueText", "ChooseButton", "LockPanel", "ConditionText", "LockText", "NotEnoughText" by path.
class BookItem : public engine::Component
{
public:
    engine::Text* NameText = nullptr;
    engine::Text* DescText = nullptr;
    engine::Text* CountText = nullptr;
    engine::Image* Icon = nullptr;
    engine::Image* TypeIcon = nullptr;
    engine::Text* ValueText = nullptr;
    engine::Button* ChooseButton = nullptr;
    engine::SceneObject* LockPanel = nullptr;
    engine::Text* ConditionText = nullptr;
    engine::Text* LockText = nullptr;
    engine::Text* NotEnoughText = nullptr;

    void SetData(const DRBook& book);
    const DRBook* Book() const { return m_Book; }
    // Only a shown book with copies can be chosen; the cover takes the tap otherwise.
    bool Choosable() const;
    // The tutorial's hand on the choose button.
    engine::Vector3 GetBtnChoosePosition() const;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    const DRBook* m_Book = nullptr;
    int m_Count = 0;
};

// The book picker of the exercise picker: unlocked books first, then locked ones, each in table
// order. One choice closes it.
//
// Template type "BookForm"; the part "ItemContainer" (a RecyclingListView) by path.
class BookForm : public BaseAnimateForm
{
public:
    engine::Transform* ItemContainer = nullptr;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    // Unlocked books first, then the locked, each in table order.
    static std::vector<const DRBook*> DisplayOrder();
    void OnChoose(int index);
    bool ShowCompleted() const { return m_ShowCompleted; }
    void EnableScroll(bool enable) { m_List.EnableScroll(enable); }
    // The row of that book while it is shown; null otherwise.
    BookItem* GetBookItem(int bookId) const;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    PickerList m_List;
    std::vector<const DRBook*> m_Books;
    bool m_ShowCompleted = false;
    bool m_Chosen = false;
};

// The popup that greets a book received for the first time from a battle (Utilities::UnlockBookId).
//
// Template type "NewBookForm"; the parts "Icon", "NameText", "DescText", "EffectText",
// "CloseButton", "ItemObject" by path; the form's Background carries the tweens "BG_In" and "BG_Out".
class NewBookForm : public UGuiForm
{
public:
    engine::Image* Icon = nullptr;
    engine::Text* NameText = nullptr;
    engine::Text* DescText = nullptr;
    engine::Text* EffectText = nullptr;
    engine::Button* CloseButton = nullptr;
    engine::SceneObject* ItemObject = nullptr;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    void Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs);

private:
    engine::TweenAnimation* m_In = nullptr;
    engine::TweenAnimation* m_Out = nullptr;
};

// The chapter and level that open a book ("chapter,level"), or {0, 0} when the row is broken.
std::pair<int, int> BookUnlockChapterLevel(const DRBook& book);
// The localised name of a battle chapter.
std::string BattleChapterName(int chapter);

} // namespace Pavondel2
