/*
 * Lets the player pick a free tutor for an exercise place, optionally with a book, and announces a
 * newly unlocked book. Both pickers show their rows through PickerList, which waits for the cell
 * prefab, creates cells and binds them by index into the form's row vector. The tutor picker opens
 * the book picker, which answers with a BookItemSelectedArgs event; the choice stays a preview
 * until a tutor is tapped. That tap saves the start of the exercise and then fires
 * RoleExerciseArgs. Each form takes its rows on opening and drops them on closing, after its
 * sequences have been stopped.
 */
#include "game/club/tutors/TutorPickers.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"
#include "framework/core/Log.h"
#include "framework/event/EventComponent.h"
#include "game/club/arenas/ArenaTables.h"
#include "game/club/tutors/BarForm.h"
#include "game/club/tutors/TutorEvents.h"
#include "game/club/tutors/TutorRules.h"
#include "game/data/DataRowCells.h"
#include "game/data/SettingExtension.h"
#include "game/data/rows/DRBattleChap.h"
#include "game/data/rows/DRBook.h"
#include "game/data/rows/DRRole.h"
#include "game/data/rows/DRTutor.h"
#include "game/frame/AssetUtility.h"
#include "game/frame/Constant.h"
#include "game/frame/GameEntry.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/ResourceCacheComponent.h"
#include "game/frame/SoundExtension.h"
#include "game/frame/Utilities.h"
#include "game/frame/ui/UIExtension.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Pavondel2
{

// Works in two steps: GetTutors supplies the tutor ids, then each free tutor is swapped for the
// row of its current level, and one without such a row is left out. The lowest level comes first
// and equal levels go by id: tutor 1 at level 2 with tutors 2 and 3 at level 1 gives 2, 3, 1.
std::vector<const DRTutor*> FreeTutorRows()
{
    std::vector<const DRTutor*> rows;
    for (const DRTutor* tutor : TutorRules::GetTutors())
    {
        if (!TutorRules::IsTutorFree(tutor->TutorID()))
        {
            continue;
        }
        if (const DRTutor* current = TutorRules::GetCurrentTutorRow(tutor->TutorID()))
        {
            rows.push_back(current);
        }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DRTutor* a, const DRTutor* b)
                     { return a->Lv() != b->Lv() ? a->Lv() < b->Lv() : a->TutorID() < b->TutorID(); });
    return rows;
}

// Expects exactly two numbers in the unlock cell. A parse error is swallowed so that it ends in
// the same warning as a wrong count, and both give {0, 0}; a cell with three numbers therefore
// yields chapter 0 and level 0 instead of an exception in the middle of binding a cell.
std::pair<int, int> BookUnlockChapterLevel(const DRBook& book)
{
    try
    {
        const std::vector<int> cells = DataRowCells::ParseIntList(book.Unlock());
        if (cells.size() == 2)
        {
            return {cells[0], cells[1]};
        }
    }
    catch (const std::exception&)
    {
    }
    framework::Log::Warning("Book {0} has the unlock '{1}', not a chapter and a level.", book.Id(),
                            book.Unlock());
    return {0, 0};
}

// Falls back to the bare number as text when the table or the row is missing, so the condition
// line still names a chapter.
std::string BattleChapterName(int chapter)
{
    const auto* table = ArenaTables::Get<DRBattleChap>();
    const DRBattleChap* row = table != nullptr ? table->GetDataRow(chapter) : nullptr;
    return row != nullptr ? LocalizationExtension::Translate(row->ChapText()) : std::to_string(chapter);
}

// ---- PickerList ----

void PickerList::Init(engine::Transform* container, std::string itemAsset,
                      std::function<void(engine::SceneObject&, int)> bind,
                      std::function<void(engine::SceneObject&)> init)
{
    m_Container = container;
    // Set before the check of the view, because Fill loads this path even when there is no list to
    // show it in.
    m_Path = AssetUtility::GetUIItemAssets(itemAsset);
    m_InitCell = std::move(init);
    m_View = container != nullptr ? container->GetSceneObject()->GetComponent<engine::RecyclingListView>()
                                  : nullptr;
    if (m_View == nullptr)
    {
        framework::Log::Warning("A picker has no list for '{0}'.", itemAsset);
        return;
    }
    // The callbacks hold this, so the PickerList has to stay at its address for as long as the
    // view can call them. The prefab is taken from the cache without waiting, which is why Fill
    // sets a count only once the prefab is there.
    m_View->MakeCell = [this]() -> engine::SceneObject*
    {
        const std::shared_ptr<const engine::Template> prefab =
            GameEntry::ResourceCache->GetCachedPrefab(m_Path);
        engine::SceneObject* cell = prefab != nullptr ? engine::Instantiate(*prefab, m_Container) : nullptr;
        // The init callback runs once for a new cell, while bind runs whenever a cell gets a row.
        // Listeners belong in init; added in bind, they would pile up on a reused cell.
        if (cell != nullptr && m_InitCell)
        {
            m_InitCell(*cell);
        }
        return cell;
    };
    m_View->Bind = [bind = std::move(bind)](engine::SceneObject& cell, int index)
    {
        cell.SetName(engine::Format("Row{0}", index));
        bind(cell, index);
    };
    m_View->Recycle = [](engine::SceneObject&) {};
}

// Runs as a sequence of the owning form and sets the flag at its end, also when there is no view,
// so whoever waits for the flag is not held up by a missing list. The flag is written after a
// possible suspension, so it has to outlive the sequence; the forms pass a member and stop their
// sequences on closing.
engine::Sequence PickerList::Fill(int count, bool* completed)
{
    // Locals at the top level of the body: GCC 12 mishandles block-scoped ones across a suspension.
    ResourceCacheComponent* cache = GameEntry::ResourceCache;
    const std::string path = m_Path;
    if (!cache->HasCachedPrefab(path))
    {
        // The load callback is empty because the wait below polls the cache. That also covers a
        // prefab which another request has brought in meanwhile.
        cache->LoadPrefab(
            path, [](const std::string&, std::shared_ptr<const engine::Template>, const std::string&) {});
        co_await engine::WaitUntil([cache, &path] { return cache->HasCachedPrefab(path); });
    }
    if (m_View != nullptr)
    {
        m_View->SetItemCount(count);
        m_View->ScrollToCell(0, 0.0f);
        m_View->RefreshCells();
    }
    *completed = true;
}

void PickerList::Clear()
{
    if (m_View != nullptr)
    {
        m_View->SetItemCount(0);
    }
}

void PickerList::EnableScroll(bool enable)
{
    if (m_View != nullptr)
    {
        m_View->EnableVerticalScroll(enable);
    }
}

// Gives null without a view, and callers also have to expect null for a row that has no cell at
// the moment.
engine::SceneObject* PickerList::CellAt(int index) const
{
    return m_View != nullptr ? m_View->CellAt(index) : nullptr;
}

// ---- RoleItem ----

void RoleItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    // The strings are the keys of the serialized fields, so renaming a member must leave its key
    // as it is unless the template data changes too.
    refs.Bind(fields, "NameText", NameText);
    refs.Bind(fields, "SkillIcon", SkillIcon);
    refs.Bind(fields, "AttrValueText", AttrValueText);
    refs.Bind(fields, "LevelText", LevelText);
    refs.Bind(fields, "Slider", Slider);
    refs.Bind(fields, "AddSlider", AddSlider);
    refs.Bind(fields, "ExpText", ExpText);
    refs.Bind(fields, "RoleIcon", RoleIcon);
    refs.Bind(fields, "UpgradeButton", UpgradeButton);
}

// Writes the texts and the current experience at once and only arms the movement of the gain bar,
// which Update then carries out. The callers pass a book only when it is of the ExtraExp type,
// since the effect value of other books is a time and would be added here as experience.
void RoleItem::SetData(const DRTutor& tutor, const DRBook* book)
{
    m_TutorData = &tutor;
    const DRRole* role = TutorRules::GetTutorRole(tutor.TutorID());
    if (role != nullptr)
    {
        LocalizationExtension::SetTerm(NameText, role->TutorName());
        if (RoleIcon != nullptr)
        {
            RoleIcon->SetSprite("Role", role->TutorIcon());
        }
    }
    if (SkillIcon != nullptr)
    {
        SkillIcon->SetSprite("UI", AttributeSprite(static_cast<int>(tutor.Type())));
    }
    if (LevelText != nullptr)
    {
        LocalizationExtension::SetTerm(*LevelText, "Upgrade_Level");
        LocalizationExtension::SetParameterValueInt(*LevelText, tutor.Lv());
    }
    LocalizationExtension::SetPlainText(AttrValueText, std::to_string(tutor.Attribute()));
    // The experience gained so far comes from the saved settings, while tutor.Exp() is the amount
    // the level's row asks for, the right-hand number of the text.
    const int exp = SettingExtension::GetTutorExp(tutor.TutorID());
    if (Slider != nullptr)
    {
        Slider->SetFillAmount(TutorRules::ExpFill(exp, tutor.Exp()));
    }
    LocalizationExtension::SetPlainText(ExpText, engine::Format("{0}/{1}", exp, tutor.Exp()));
    // With 30 of 100 saved, an Exp_Add of 20 and a book worth 30, the gain is 50 and the bar heads
    // for ExpFill(80, 100). Without the book it heads for ExpFill(50, 100).
    const int gain = ArenaTables::ParamInt("Exp_Add", 0) + (book != nullptr ? book->EffectValue() : 0);
    // Starts from what the bar shows now, so a new book chosen in mid-movement bends the bar
    // towards the new target instead of making it jump.
    m_AddFrom = AddSlider != nullptr ? AddSlider->fillAmount() : 0.0f;
    m_AddTo = TutorRules::ExpFill(exp + gain, tutor.Exp());
    m_AddTime = 0.0f;
}

// m_AddTime is both clock and switch: zero or more means moving, negative means at rest. The last
// step writes the target itself, so the bar does not stop short of it or overshoot on a long
// frame.
void RoleItem::Update()
{
    if (m_AddTime < 0.0f || AddSlider == nullptr)
    {
        return;
    }
    m_AddTime += engine::Time::deltaTime();
    if (m_AddTime >= 0.5f)
    {
        AddSlider->SetFillAmount(m_AddTo);
        m_AddTime = -1.0f;
        return;
    }
    // The factor 2 turns the half second into 0..1. From 0.2 to 0.6, a time of 0.25 gives 0.2 +
    // 0.4 * 0.25 * 2 = 0.4.
    AddSlider->SetFillAmount(m_AddFrom + (m_AddTo - m_AddFrom) * m_AddTime * 2.0f);
}

// ---- RoleChooseForm ----

void RoleChooseForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "TitleTetxt", TitleTetxt);
    refs.Bind(fields, "CdText", CdText);
    refs.Bind(fields, "AddAttrText", AddAttrText);
    refs.Bind(fields, "ItemContainer", ItemContainer);
    refs.Bind(fields, "BigRevertButton", BigRevertButton);
    refs.Bind(fields, "RevertButton", RevertButton);
    refs.Bind(fields, "BookIcon", BookIcon);
    refs.Bind(fields, "AddButton", AddButton);
    refs.Bind(fields, "ImgAdd", ImgAdd);
}

void RoleChooseForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    m_List.Init(
        ItemContainer, "Item_Role",
        [this](engine::SceneObject& cell, int index)
        {
            auto* item = cell.GetComponent<RoleItem>();
            if (item == nullptr || index < 0 || index >= static_cast<int>(m_Tutors.size()))
            {
                return;
            }
            // Cells are reused for other rows, so the tap listener reads this index at the moment
            // of the tap instead of holding one of its own.
            item->Index = index;
            const bool expBook = m_AddBook != nullptr && m_AddBook->Type() == Book_Type::ExtraExp;
            item->SetData(*m_Tutors[static_cast<std::size_t>(index)], expBook ? m_AddBook : nullptr);
        },
        [this](engine::SceneObject& cell)
        {
            auto* item = cell.GetComponent<RoleItem>();
            if (item != nullptr && item->UpgradeButton != nullptr)
            {
                item->UpgradeButton->onClick().AddListener(
                    [this, item]
                    {
                        SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                        OnTutorChosen(item->Index);
                    });
            }
        });
    // Either button takes the book back; each is optional in the template.
    for (engine::Button* revert : {BigRevertButton, RevertButton})
    {
        if (revert != nullptr)
        {
            revert->onClick().AddListener([this] { RemoveBook(); });
        }
    }
    if (AddButton != nullptr)
    {
        AddButton->onClick().AddListener(
            []
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                // Asked again at each tap, so the answer follows the saved counts and not the
                // button colour set on opening. The chosen book does not come back from this call
                // but through the event subscribed in OnOpen.
                if (HasBook())
                {
                    UIExtension::OpenUIForm(*GameEntry::UI, UIFormId::BookForm);
                }
                else
                {
                    UIExtension::ShowMessageForm(*GameEntry::UI, "Tips_NoBook");
                }
            });
    }
}

// A book counts when it is unlocked and at least one copy is owned; copies of a locked book do not
// help. A missing table counts as no book.
bool RoleChooseForm::HasBook()
{
    const auto* books = ArenaTables::Get<DRBook>();
    if (books == nullptr)
    {
        return false;
    }
    for (const DRBook* book : books->GetAllDataRows())
    {
        if (SettingExtension::IsBookUnlocked(book->Id()) && SettingExtension::GetBookCount(book->Id()) > 0)
        {
            return true;
        }
    }
    return false;
}

void RoleChooseForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    // Keeps it to one subscription per showing; OnClose undoes it under the same flag.
    if (!m_Subscribed)
    {
        m_Subscribed = true;
        GameEntry::Event->Subscribe(BookItemSelectedArgs::EventId(), this,
                                    [this](const void*, const framework::GameEventArgs& e) {
                                        OnBookSelected(static_cast<const BookItemSelectedArgs&>(e).BookData);
                                    });
    }
    // The pointer form of any_cast gives null for user data of another type, so the form then
    // opens with default data instead of throwing.
    const auto* data = std::any_cast<RoleChooseFormData>(&userData);
    m_Data = data != nullptr ? *data : RoleChooseFormData{};
    // OnClose leaves the book and the chosen flag as they were, so they have to be reset here. A
    // stale m_Chosen would make the form ignore every tap.
    m_AddBook = nullptr;
    m_Chosen = false;
    m_ShowCompleted = false;
    m_Tutors = FreeTutorRows();
    m_ExpValue = ArenaTables::ParamInt("Exp_Add", 0);
    if (TitleTetxt != nullptr)
    {
        LocalizationExtension::SetTerm(*TitleTetxt, "Exercise_Place");
        LocalizationExtension::SetParameterValueString(*TitleTetxt, m_Data.PosString);
    }
    ShowBookTexts();
    engine::SetActiveIfPresent(BigRevertButton, false);
    if (ImgAdd != nullptr)
    {
        // The grey only hints that there is no book; the button still reacts and then shows the
        // message.
        ImgAdd->SetColor(HasBook() ? engine::Color::White() : engine::Color{0.45f, 0.45f, 0.45f, 1.0f});
    }
    // The list is filled from the callback of the opening animation. Until then, and while the
    // prefab loads, m_ShowCompleted stays false.
    AnimateOpen([this] { StartSequence(m_List.Fill(static_cast<int>(m_Tutors.size()), &m_ShowCompleted)); });
}

void RoleChooseForm::OnClose(bool isShutdown, const std::any& userData)
{
    // Comes first, so that a Fill still waiting for its prefab cannot put rows into the list or
    // set m_ShowCompleted after the cleanup below.
    StopAllSequences();
    if (!isShutdown)
    {
        // The list is emptied before m_Tutors, since its cells are bound by index into that
        // vector.
        m_List.Clear();
    }
    // A scroll lock set during this showing must not carry over to the next one.
    m_List.EnableScroll(true);
    m_Tutors.clear();
    if (m_Subscribed)
    {
        m_Subscribed = false;
        GameEntry::Event->Unsubscribe(BookItemSelectedArgs::EventId(), this);
    }
    m_ShowCompleted = false;
    BaseAnimateForm::OnClose(isShutdown, userData);
}

// Every book type other than ExtraExp shortens the time. With 30 minutes, a book of 10 shows 20
// and a book of 40 shows 0, not a negative number. The experience is written at its final value
// here; RollNumber may then replay the way to it.
void RoleChooseForm::ShowBookTexts()
{
    const bool timeBook = m_AddBook != nullptr && m_AddBook->Type() != Book_Type::ExtraExp;
    if (CdText != nullptr)
    {
        LocalizationExtension::SetTerm(*CdText, "Exercise_Minutes");
        LocalizationExtension::SetParameterValueInt(
            *CdText,
            timeBook ? std::max(0, m_Data.CdInMinutes - m_AddBook->EffectValue()) : m_Data.CdInMinutes);
    }
    if (AddAttrText != nullptr)
    {
        LocalizationExtension::SetTerm(*AddAttrText, "Exp");
        LocalizationExtension::SetParameterValueInt(*AddAttrText, ShownExp());
    }
}

// Rows without a cell are skipped; they get the current book when they are bound. SetData also
// starts the gain bar again, so the visible bars move to the new preview.
void RoleChooseForm::RefreshCells()
{
    for (int i = 0; i < static_cast<int>(m_Tutors.size()); ++i)
    {
        engine::SceneObject* cell = m_List.CellAt(i);
        auto* item = cell != nullptr ? cell->GetComponent<RoleItem>() : nullptr;
        if (item != nullptr)
        {
            const bool expBook = m_AddBook != nullptr && m_AddBook->Type() == Book_Type::ExtraExp;
            item->SetData(*m_Tutors[static_cast<std::size_t>(i)], expBook ? m_AddBook : nullptr);
        }
    }
}

void RoleChooseForm::OnBookSelected(const DRBook* book)
{
    if (book == nullptr || m_Chosen)
    {
        return;
    }
    // Nothing is taken until a tutor is chosen, so a new choice simply replaces the old one.
    const int shownExp = ShownExp();
    // The experience shown so far has to be read before this assignment, because ShownExp derives
    // it from m_AddBook. With a base of 20 and a book worth 30, the text rolls from 20 to 50.
    m_AddBook = book;
    engine::SetActiveIfPresent(BigRevertButton, true);
    if (BookIcon != nullptr)
    {
        BookIcon->SetSprite("UI", book->Icon());
    }
    ShowBookTexts();
    RollNumber(AddAttrText, shownExp, ShownExp());
    RefreshCells();
}

// Mirrors OnBookSelected, with the old number again read before the book goes. No count has to be
// given back, as choosing a book took none.
void RoleChooseForm::RemoveBook()
{
    SoundExtension::PlaySound(Constant::Sound::ButtonTap);
    if (m_AddBook == nullptr || m_Chosen)
    {
        return;
    }
    const int shownExp = ShownExp();
    m_AddBook = nullptr;
    engine::SetActiveIfPresent(BigRevertButton, false);
    ShowBookTexts();
    RollNumber(AddAttrText, shownExp, ShownExp());
    RefreshCells();
}

// The single source for the number in AddAttrText: a base of 20 becomes 50 with an experience book
// of 30 and stays 20 with a time book.
int RoleChooseForm::ShownExp() const
{
    const bool expBook = m_AddBook != nullptr && m_AddBook->Type() == Book_Type::ExtraExp;
    return m_ExpValue + (expBook ? m_AddBook->EffectValue() : 0);
}

void RoleChooseForm::RollNumber(engine::Text* text, int start, int end)
{
    // Stops the earlier roll even when no new one follows; left running, it would write its own
    // end value over the text that ShowBookTexts has just set.
    StopSequence(m_RollNumber);
    if (text == nullptr || start == end)
    {
        return;
    }
    m_RollNumber = StartSequence(RollCo(text, start, end));
}

// Counts in a straight line from start to end, writing before each wait so that the first frame
// already shows the old number in place of the final one set by ShowBookTexts.
engine::Sequence RoleChooseForm::RollCo(engine::Text* text, int start, int end)
{
    // The roll only shows the way there: the text holds end at the latest after RollNumberDuration.
    constexpr float RollNumberDuration = 0.5f;
    float value = static_cast<float>(start);
    float elapsed = 0.0f;
    // Twice the distance per second covers the way in half a second. From 20 to 50 the step is 60,
    // so after 0.1 seconds the text shows 26.
    const float step = static_cast<float>(end - start) * 2.0f;
    // Two limits end the loop: the time, and the value reaching end from whichever side it
    // started. The last number written inside can still lie short of end, hence the write after
    // the loop.
    while (elapsed < RollNumberDuration && (end > start ? value < end : value > end))
    {
        LocalizationExtension::SetParameterValueInt(*text, static_cast<int>(std::floor(value)));
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
        value += step * engine::Time::deltaTime();
    }
    LocalizationExtension::SetParameterValueInt(*text, end);
}

void RoleChooseForm::OnTutorChosen(int index)
{
    // One choice: a second tap during the closing animation would spend a second book or send a
    // second tutor to the same place.
    if (m_Chosen || index < 0 || index >= static_cast<int>(m_Tutors.size()))
    {
        return;
    }
    const DRTutor* tutor = m_Tutors[static_cast<std::size_t>(index)];
    // The picker may have stayed open while the place or the tutor found other work.
    if (!TutorRules::IsTutorFree(tutor->TutorID()) ||
        TutorRules::IsSet(SettingExtension::GetExcerciseStartTime(m_Data.Position)))
    {
        // On this path nothing is saved and no event is fired; the form just closes, and the flag
        // set below keeps further taps out during the animation.
        framework::Log::Warning("Exercise place {0} or tutor {1} is no longer free.", m_Data.Position,
                                tutor->TutorID());
        AnimateClose();
        m_Chosen = true;
        return;
    }
    const DRBook* book = m_AddBook;
    // The count is read again because the last copy may have gone since the book was picked. The
    // exercise then starts without a book and the event carries null.
    if (book != nullptr && SettingExtension::GetBookCount(book->Id()) <= 0)
    {
        book = nullptr;
    }
    m_Chosen = true;
    // The start is saved before the event goes out, as RoleExerciseArgs promises its receivers.
    // Both get the checked book, not m_AddBook, so they agree on whether one was used.
    TutorRules::StartExercise(m_Data.Position, tutor->TutorID(), book);
    GameEntry::Event->Fire(this, RoleExerciseArgs::Fill(m_Data.Position, tutor, book));
    AnimateClose();
}

// Null until the list has been filled, so callers have to check it or wait for m_ShowCompleted.
RoleItem* RoleChooseForm::GetFirstRoleItem() const
{
    engine::SceneObject* cell = m_List.CellAt(0);
    return cell != nullptr ? cell->GetComponent<RoleItem>() : nullptr;
}

// ---- BookItem ----

BookItem* BookForm::GetBookItem(int bookId) const
{
    // The position has to be searched for, since DisplayOrder moves unlocked books to the front
    // and a book's id says nothing about its row. Null means either an unknown id or a row without
    // a cell.
    for (std::size_t index = 0; index < m_Books.size(); ++index)
    {
        if (m_Books[index] != nullptr && m_Books[index]->Id() == bookId)
        {
            engine::SceneObject* cell = m_List.CellAt(static_cast<int>(index));
            return cell != nullptr ? cell->GetComponent<BookItem>() : nullptr;
        }
    }
    return nullptr;
}

void BookItem::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "NameText", NameText);
    refs.Bind(fields, "DescText", DescText);
    refs.Bind(fields, "CountText", CountText);
    refs.Bind(fields, "Icon", Icon);
    refs.Bind(fields, "TypeIcon", TypeIcon);
    refs.Bind(fields, "ValueText", ValueText);
    refs.Bind(fields, "ChooseButton", ChooseButton);
    refs.Bind(fields, "LockPanel", LockPanel);
    refs.Bind(fields, "ConditionText", ConditionText);
    refs.Bind(fields, "LockText", LockText);
    refs.Bind(fields, "NotEnoughText", NotEnoughText);
}

// The unlock state is read at the time of the call, but the count is the one SetData stored, so it
// matches the number shown on the cell.
bool BookItem::Choosable() const
{
    return m_Book != nullptr && SettingExtension::IsBookUnlocked(m_Book->Id()) && m_Count > 0;
}

// Gives the cell one of three looks: unlocked with copies, unlocked with none left, or locked with
// its condition. Cells are reused, so each branch also switches off what the others switch on.
void BookItem::SetData(const DRBook& book)
{
    m_Book = &book;
    LocalizationExtension::SetTerm(NameText, book.Name());
    if (DescText != nullptr)
    {
        LocalizationExtension::SetTerm(*DescText, book.Des());
        LocalizationExtension::SetParameterValueInt(*DescText, book.EffectValue());
    }
    m_Count = SettingExtension::GetBookCount(book.Id());
    LocalizationExtension::SetPlainText(CountText, engine::Format("x{0}", m_Count));
    if (Icon != nullptr)
    {
        Icon->SetSprite("UI", book.Icon());
    }
    const bool unlocked = SettingExtension::IsBookUnlocked(book.Id());
    if (CountText != nullptr)
    {
        // Hides the parent of the text, so that whatever surrounds the number disappears with it
        // for a locked book.
        engine::SetActiveIfPresent(CountText->GetTransform()->Parent(), unlocked);
    }
    engine::SetActiveIfPresent(TypeIcon, unlocked);
    engine::SetActiveIfPresent(ValueText, unlocked);
    if (unlocked)
    {
        const bool exp = book.Type() == Book_Type::ExtraExp;
        if (TypeIcon != nullptr)
        {
            TypeIcon->SetSprite("UI", exp ? "U_Exp" : "U_DurationIcon");
        }
        if (ValueText != nullptr)
        {
            LocalizationExtension::SetTerm(*ValueText, exp ? "Exp" : "Duration_Minus");
            LocalizationExtension::SetParameterValueInt(*ValueText, book.EffectValue());
        }
        // The panel serves two cases: here it covers a book with no copies left, together with
        // NotEnoughText, and further down a locked one, together with the condition.
        engine::SetActiveIfPresent(LockPanel, m_Count <= 0);
        engine::SetActiveIfPresent(NotEnoughText, m_Count <= 0);
        engine::SetActiveIfPresent(ConditionText, false);
        engine::SetActiveIfPresent(LockText, false);
        if (Icon != nullptr)
        {
            // Takes back the tint that the locked branch may have left on this reused cell.
            Icon->SetColor(engine::Color::White());
        }
        return;
    }
    // Parsed for locked books only, so a faulty unlock cell gives no warning once the book is
    // unlocked. A cell holding 3 and 5 shows the name of chapter 3 and level 5.
    const auto [chapter, level] = BookUnlockChapterLevel(book);
    engine::SetActiveIfPresent(LockPanel, true);
    engine::SetActiveIfPresent(NotEnoughText, false);
    engine::SetActiveIfPresent(LockText, true);
    engine::SetActiveIfPresent(ConditionText, true);
    if (ConditionText != nullptr)
    {
        LocalizationExtension::SetTerm(*ConditionText, "Book_Condition");
        LocalizationExtension::SetParameterValueString(*ConditionText, BattleChapterName(chapter));
        LocalizationExtension::SetParameterValueInt(*ConditionText, level);
    }
    if (Icon != nullptr)
    {
        Icon->SetColor(Utilities::ParseColor("#6A6A6A64"));
    }
}

// ---- BookForm ----

void BookForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    ReadFields(fields, refs);
    refs.Bind(fields, "ItemContainer", ItemContainer);
}

// The partition is stable, so both groups keep the order of the table: of books 1, 2, 3, 4 with 2
// and 4 unlocked, the list shows 2, 4, 1, 3. A missing table gives an empty list.
std::vector<const DRBook*> BookForm::DisplayOrder()
{
    const auto* books = ArenaTables::Get<DRBook>();
    std::vector<const DRBook*> rows =
        books != nullptr ? books->GetAllDataRows() : std::vector<const DRBook*>{};
    std::stable_partition(rows.begin(), rows.end(),
                          [](const DRBook* book) { return SettingExtension::IsBookUnlocked(book->Id()); });
    return rows;
}

void BookForm::OnInit(const std::any& userData)
{
    BaseAnimateForm::OnInit(userData);
    m_List.Init(
        ItemContainer, "Item_BookChoose",
        [this](engine::SceneObject& cell, int index)
        {
            auto* item = cell.GetComponent<BookItem>();
            if (item != nullptr && index >= 0 && index < static_cast<int>(m_Books.size()))
            {
                item->SetData(*m_Books[static_cast<std::size_t>(index)]);
            }
        },
        [this](engine::SceneObject& cell)
        {
            auto* item = cell.GetComponent<BookItem>();
            if (item != nullptr && item->ChooseButton != nullptr)
            {
                item->ChooseButton->onClick().AddListener(
                    [this, item]
                    {
                        SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                        if (item->Choosable())
                        {
                            // The row is looked up from the book the cell shows. If it is not in
                            // m_Books, for instance because closing has emptied the vector, the
                            // result equals the size and OnChoose turns it away.
                            OnChoose(static_cast<int>(
                                std::find(m_Books.begin(), m_Books.end(), item->Book()) - m_Books.begin()));
                        }
                    });
            }
        });
}

void BookForm::OnOpen(const std::any& userData)
{
    BaseAnimateForm::OnOpen(userData);
    // The order is fixed for this showing; a book unlocked while the form is open does not move
    // its row.
    m_Books = DisplayOrder();
    m_Chosen = false;
    m_ShowCompleted = false;
    AnimateOpen([this] { StartSequence(m_List.Fill(static_cast<int>(m_Books.size()), &m_ShowCompleted)); });
}

// Reports the choice without touching any count, so the listening tutor picker can still swap or
// remove the book. The flag stops a second tap during the closing animation from sending another
// event.
void BookForm::OnChoose(int index)
{
    if (m_Chosen || index < 0 || index >= static_cast<int>(m_Books.size()))
    {
        return;
    }
    m_Chosen = true;
    GameEntry::Event->Fire(this, BookItemSelectedArgs::Fill(m_Books[static_cast<std::size_t>(index)]));
    AnimateClose();
}

void BookForm::OnClose(bool isShutdown, const std::any& userData)
{
    // Same order as in RoleChooseForm: sequences first, then the list, then the rows its cells
    // refer to.
    StopAllSequences();
    if (!isShutdown)
    {
        m_List.Clear();
    }
    m_List.EnableScroll(true);
    m_Books.clear();
    m_ShowCompleted = false;
    BaseAnimateForm::OnClose(isShutdown, userData);
}

// ---- NewBookForm ----

void NewBookForm::Deserialize(const engine::JsonValue& fields, engine::TemplateReferences& refs)
{
    refs.Bind(fields, "Icon", Icon);
    refs.Bind(fields, "NameText", NameText);
    refs.Bind(fields, "DescText", DescText);
    refs.Bind(fields, "EffectText", EffectText);
    refs.Bind(fields, "CloseButton", CloseButton);
    refs.Bind(fields, "ItemObject", ItemObject);
}

void NewBookForm::OnInit(const std::any& userData)
{
    UGuiForm::OnInit(userData);
    if (engine::Transform* background = GetTransform()->Find("Background"))
    {
        m_In = engine::TweenAnimation::Find(*background->GetSceneObject(), "BG_In");
        m_Out = engine::TweenAnimation::Find(*background->GetSceneObject(), "BG_Out");
    }
    if (m_Out != nullptr)
    {
        // The closing animation ends in Close, so the button below only has to start it. Without
        // that animation the button calls Close itself, otherwise the popup could not be left
        // through it.
        m_Out->SetOnComplete([this] { Close(); });
    }
    if (CloseButton != nullptr)
    {
        CloseButton->onClick().AddListener(
            [this]
            {
                SoundExtension::PlaySound(Constant::Sound::ButtonTap);
                if (m_Out != nullptr)
                {
                    m_Out->DORestart();
                }
                else
                {
                    Close();
                }
            });
    }
}

// Takes no user data into account: the book comes from Utilities::UnlockBookId, which has to be
// set before the popup is opened.
void NewBookForm::OnOpen(const std::any& userData)
{
    UGuiForm::OnOpen(userData);
    const auto* books = ArenaTables::Get<DRBook>();
    const DRBook* book = books != nullptr ? books->GetDataRow(Utilities::UnlockBookId) : nullptr;
    // The id is used up by this showing, so it has to be read before this line. A later opening
    // without a new id ends in the warning instead of presenting the same book again.
    Utilities::UnlockBookId = -1;
    if (book == nullptr)
    {
        framework::Log::Warning("The new-book popup has no book to show.");
        return;
    }
    SoundExtension::PlaySound(Constant::Sound::GetNewBook);
    if (Icon != nullptr)
    {
        Icon->SetSprite("UI", book->Icon());
    }
    LocalizationExtension::SetTerm(NameText, book->Name());
    if (DescText != nullptr)
    {
        LocalizationExtension::SetTerm(*DescText, book->Des());
        LocalizationExtension::SetParameterValueInt(*DescText, book->EffectValue());
    }
    LocalizationExtension::SetPlainText(EffectText, engine::Format("+{0}", book->EffectValue()));
    if (m_In != nullptr)
    {
        m_In->DORestart();
    }
}

engine::Vector3 RoleItem::GetBtnUpgradePosition() const
{
    return UIExtension::GuideHandPosition(UpgradeButton, {0.0f, 0.0f}, {50.0f, -50.0f});
}

engine::Vector3 RoleChooseForm::GetBtnAddPosition() const
{
    return UIExtension::GuideHandPosition(AddButton, {0.5f, 0.0f}, {0.0f, -50.0f});
}

// Passes the same two vectors as RoleItem::GetBtnUpgradePosition, so the guide hand sits alike on
// both kinds of cell; a change to one probably belongs in the other too.
engine::Vector3 BookItem::GetBtnChoosePosition() const
{
    return UIExtension::GuideHandPosition(ChooseButton, {0.0f, 0.0f}, {50.0f, -50.0f});
}

} // namespace Pavondel2
