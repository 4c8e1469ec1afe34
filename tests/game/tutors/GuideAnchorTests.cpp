/*
 * Checks where the tutorial's hand lands for the controls of the tutor, writing, combining and
 * sculpture forms. A table row builds an owner component with its buttons, asks the owner for the
 * hand position and states the expected shift as shares of the button's size plus a fixed offset.
 * The fixture keeps the rect of the last button made in m_Control, and Expected measures from that
 * rect, so a row has to make the pointed-at button last. A second test covers owners whose buttons
 * were never set.
 */
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/club/arenas/SculptureForm.h"
#include "game/club/tutors/BarForm.h"
#include "game/club/tutors/CombineForm.h"
#include "game/club/tutors/ExcerciseForm.h"
#include "game/club/tutors/TutorPickers.h"
#include "game/club/tutors/WriteForms.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Pavondel2
{
namespace
{

// Each control the tutorial points at sits off-centre with its own size and a local scale, so a hand
// that took the wrong control or the wrong side, or ignored or wrongly applied the scale, lands elsewhere.
class GuideAnchorTest : public uitest::UiTest
{
public:
    // The UiTest base is constructed before this initialiser runs, so its world already exists
    // when the canvas is made.
    GuideAnchorTest() : m_Canvas(MakeCanvas("Canvas")) {}

    // The component starts with no button assigned, so a case hands it just the controls it wants.
    // Names may repeat between cases, because a case works with the returned pointer and not with
    // a lookup by name.
    template <class T> T* Owner(const std::string& name)
    {
        return m_World.CreateObject(name, m_Canvas->GetTransform())->AddComponent<T>();
    }

    // A button of Size at (120, -340) scaled by Scale, on an object of its own or on the owner's.
    engine::Button* Control(engine::Component* owner = nullptr)
    {
        // Passing an owner is for items that are themselves the touch target: the rect and the
        // button then share the item's object.
        engine::RectTransform* rect = owner != nullptr
                                          ? owner->GetSceneObject()->AddComponent<engine::RectTransform>()
                                          : MakeRect("Control", m_Canvas, {120.0f, -340.0f}, Size);
        // A rect added to an owner has not been through MakeRect, so size and position are set
        // here for both branches.
        rect->SetSizeDelta(Size);
        rect->SetAnchoredPosition({120.0f, -340.0f});
        rect->SetLocalScale({Scale.x, Scale.y, 1.0f});
        // Each call overwrites the previous rect, which is why the order of Control calls inside a
        // case matters.
        m_Control = rect;
        return rect->GetSceneObject()->AddComponent<engine::Button>();
    }

    // The last control's world position moved by the shares of its size and the offset.
    engine::Vector3 Expected(engine::Vector2 share, engine::Vector2 offset, bool scaled) const
    {
        // With scaled, 0.4 of the size is (0.4 * 300 * 0.5, 0.4 * 120 * 2) = (60, 96); without it,
        // (120, 48).
        const float sx = scaled ? Scale.x : 1.0f;
        const float sy = scaled ? Scale.y : 1.0f;
        // A positive share moves right and down, hence the minus on y, while the offset is added
        // as written. Share (0.4, 0) with offset (50, -50), unscaled, gives a shift of (170, -50).
        return m_Control->position() +
               engine::Vector3(share.x * Size.x * sx + offset.x, -share.y * Size.y * sy + offset.y, 0.0f);
    }

protected:
    // Width and height differ, so a result that mixed up the two axes would not match.
    static constexpr engine::Vector2 Size{300.0f, 120.0f};
    // One axis shrinks and the other grows: 300 by 120 is drawn as 150 by 240. Applying or
    // forgetting the scale therefore changes both coordinates of a shifted point.
    static constexpr engine::Vector2 Scale{0.5f, 2.0f};
    engine::SceneObject* m_Canvas;
    // Null until Control has run. Expected dereferences it without a check.
    engine::RectTransform* m_Control = nullptr;
};

struct AnchorCase
{
    std::string name;
    // Builds the owner with its controls (the pointed-at one last) and returns its hand position.
    std::function<engine::Vector3(GuideAnchorTest&)> hand;
    // Fractions of the control's width and height, measured from its position: x to the right, y
    // downwards.
    engine::Vector2 share;
    engine::Vector2 offset;
    // True when the getter multiplies the size by the local scale. In the table that holds for the
    // desk claim alone; the other getters work from the unscaled size.
    bool scaled;
};

// All rows run on one canvas, and nothing removes the objects of earlier rows, so a row must reach
// its controls through its own owner.
TEST_F(GuideAnchorTest, EveryAnchorPointsAtItsOwnControl)
{
    const std::vector<AnchorCase> cases = {
        {"hall tutor",
         [](GuideAnchorTest& f)
         {
             // The rect and the button are added before OnInit, so they are already on the object
             // when the item initialises.
             auto* item = f.Owner<TutorRoleItem>("Tutor");
             f.Control(item);
             item->OnInit();
             return item->GetTouchPosition();
         },
         {0.0f, 0.0f},
         {50.0f, -50.0f},
         false},
        {"hall unlock",
         [](GuideAnchorTest& f)
         {
             // Unlock is made last, so m_Control holds its rect. The raise case below makes the
             // same two buttons in the reverse order.
             auto* form = f.Owner<BarForm>("Bar");
             form->UpgradeButton = f.Control();
             form->UnlockButton = f.Control();
             return form->GetBtnUnlockPosition();
         },
         {0.4f, 0.0f},
         {50.0f, -50.0f},
         false},
        {"hall raise",
         [](GuideAnchorTest& f)
         {
             auto* form = f.Owner<BarForm>("Bar");
             form->UnlockButton = f.Control();
             form->UpgradeButton = f.Control();
             return form->GetBtnUpgradePosition();
         },
         {0.4f, 0.0f},
         {50.0f, -50.0f},
         false},
        {"exercise video cut",
         [](GuideAnchorTest& f)
         {
             auto* form = f.Owner<ExcerciseForm>("Exercise");
             form->ReduceButton = f.Control();
             return form->GetBtnReducePosition();
         },
         {0.4f, 0.0f},
         {50.0f, -50.0f},
         false},
        {"exercise claim",
         [](GuideAnchorTest& f)
         {
             auto* item = f.Owner<ExcerciseRoleItem>("Place");
             item->AddButton = f.Control();
             item->ClaimButton = f.Control();
             // A quarter of the width and no sideways offset: the hand stands 75 to the right and
             // 50 below.
             return item->GetBtnClaimPosition();
         },
         {0.25f, 0.0f},
         {0.0f, -50.0f},
         false},
        {"exercise place",
         [](GuideAnchorTest& f)
         {
             auto* item = f.Owner<ExcerciseRoleItem>("Place");
             f.Control(item);
             return item->GetBtnAddPosition();
         },
         {0.0f, 0.0f},
         {50.0f, -50.0f},
         false},
        {"exercise picker book",
         [](GuideAnchorTest& f)
         {
             auto* form = f.Owner<RoleChooseForm>("Picker");
             form->AddButton = f.Control();
             // Half of the width, so 150 to the right and 50 below.
             return form->GetBtnAddPosition();
         },
         {0.5f, 0.0f},
         {0.0f, -50.0f},
         false},
        {"exercise picker row",
         [](GuideAnchorTest& f)
         {
             auto* item = f.Owner<RoleItem>("Row");
             item->UpgradeButton = f.Control();
             return item->GetBtnUpgradePosition();
         },
         {0.0f, 0.0f},
         {50.0f, -50.0f},
         false},
        {"book row",
         [](GuideAnchorTest& f)
         {
             auto* item = f.Owner<BookItem>("Book");
             item->ChooseButton = f.Control();
             return item->GetBtnChoosePosition();
         },
         {0.0f, 0.0f},
         {50.0f, -50.0f},
         false},
        {"desk add",
         [](GuideAnchorTest& f)
         {
             auto* item = f.Owner<WriteRoleItem>("Desk");
             item->ClaimButton = f.Control();
             item->AddButton = f.Control();
             // The same component answers the claim case below through another getter; here the
             // hand keeps the plain (50, -50) offset.
             return item->GetTouchPosition();
         },
         {0.0f, 0.0f},
         {50.0f, -50.0f},
         false},
        {"desk claim",
         [](GuideAnchorTest& f)
         {
             auto* item = f.Owner<WriteRoleItem>("Desk");
             item->AddButton = f.Control();
             item->ClaimButton = f.Control();
             // The shares are taken of the scaled size, which gives (60, -96) where the unscaled
             // size would give (120, -48).
             return item->GetBtnClaimPosition();
         },
         {0.4f, 0.4f},
         {0.0f, 0.0f},
         true},
        {"writing speed-up",
         [](GuideAnchorTest& f)
         {
             auto* form = f.Owner<WriteForm>("Write");
             form->SpeedUpButton = f.Control();
             // Same shares as the desk claim, but of the unscaled size: (120, -48).
             return form->GetBtnSpeedUpPosition();
         },
         {0.4f, 0.4f},
         {0.0f, 0.0f},
         false},
        {"writing picker row",
         [](GuideAnchorTest& f)
         {
             auto* item = f.Owner<WriteRoleListItem>("Row");
             item->AssignButton = f.Control();
             return item->GetBtnAssignPosition();
         },
         {0.0f, 0.0f},
         {50.0f, -50.0f},
         false},
        {"double-book video",
         [](GuideAnchorTest& f)
         {
             auto* form = f.Owner<DoubleBookForm>("Double");
             form->NormalButton = f.Control();
             form->AdButton = f.Control();
             return form->GetBtnAdPosition();
         },
         {0.4f, 0.4f},
         {0.0f, 0.0f},
         false},
        {"combine second slot",
         [](GuideAnchorTest& f)
         {
             auto* form = f.Owner<CombineForm>("Combine");
             auto* third = f.Owner<CombineBookItem>("Slot2");
             f.Control(third);
             auto* first = f.Owner<CombineBookItem>("Slot0");
             f.Control(first);
             auto* second = f.Owner<CombineBookItem>("Slot1");
             f.Control(second);
             // The slots were created in the order 2, 0, 1, so that slot 1 is the last control.
             // Items restores the slot order, which is what the getter indexes by.
             form->Items = {first, second, third};
             return form->GetSecondBookPosition();
         },
         {0.0f, 0.0f},
         {50.0f, -50.0f},
         false},
        {"combine button",
         [](GuideAnchorTest& f)
         {
             auto* form = f.Owner<CombineForm>("Combine");
             form->UpgradeButton = f.Control();
             return form->GetBtnCombinePosition();
         },
         {0.4f, 0.4f},
         {0.0f, 0.0f},
         false},
        {"sculpture raise",
         [](GuideAnchorTest& f)
         {
             auto* item = f.Owner<SculptureBuffItem>("Buff");
             item->BtnUpgrade = f.Control();
             // Share without any offset: 150 to the right at the same height.
             return item->GetBtnUpgradePosition();
         },
         {0.5f, 0.0f},
         {0.0f, 0.0f},
         false},
    };
    for (const AnchorCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The hand has to be asked first: the call builds the controls and sets m_Control, which
        // Expected then reads.
        const engine::Vector3 hand = c.hand(*this);
        const engine::Vector3 expected = Expected(c.share, c.offset, c.scaled);
        // Only x and y are compared; z plays no part in the check.
        EXPECT_FLOAT_EQ(hand.x, expected.x);
        EXPECT_FLOAT_EQ(hand.y, expected.y);
    }
}

// Getters must cope with a form whose slot list is empty or whose button is null and answer with
// zero instead of dereferencing it.
TEST_F(GuideAnchorTest, AMissingControlPointsAtTheOrigin)
{
    auto* form = Owner<CombineForm>("Combine");
    EXPECT_FLOAT_EQ(form->GetSecondBookPosition().x, 0.0f) << "no second slot";
    EXPECT_FLOAT_EQ(form->GetBtnCombinePosition().y, 0.0f);
    auto* item = Owner<WriteRoleItem>("Desk");
    EXPECT_FLOAT_EQ(item->GetBtnClaimPosition().x, 0.0f);
}

} // namespace
} // namespace Pavondel2
