/*
 * Shows effect entities such as bubbles, coins, particle bursts, the guide arrow and the build
 * bar, then checks what they display and when they vanish. A test usually builds a data object
 * with a fresh serial id, hands it to a show function, fetches the live entity by that id and
 * steps frames of a thirtieth of a second. Several tests hide an entity and show another of its
 * type, to prove that the same object comes back with its old state cleared. The fixtures for
 * bubbles build on one another, so a base SetUp runs before the derived one adds to it.
 */
#include "engine/core/Files.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PointerEvents.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/event/EventComponent.h"
#include "framework/localization/LocalizationComponent.h"
#include "game/club/people/ReceptionClickEventArgs.h"
#include "game/data/rows/DRDialog.h"
#include "game/frame/GameController.h"
#include "game/frame/LocalizationExtension.h"
#include "game/frame/effects/BubbleEffects.h"
#include "game/frame/effects/BuildEffect.h"
#include "game/frame/effects/CoinEffects.h"
#include "game/frame/effects/EffectSpawnData.h"
#include "game/frame/effects/GuideHand.h"
#include "game/frame/effects/ParticleEffects.h"
#include "game/frame/effects/ProgressBar.h"
#include "game/frame/effects/ProgressBarEntity.h"
#include "game/frame/effects/TraineeRewardClickedEventArgs.h"
#include "game/frame/effects/TweenEffects.h"
#include "tests/game/effects/EffectTestSupport.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

namespace Pavondel2
{
namespace
{
using effecttest::EffectFixture;
// Seconds per simulated step. The timing checks turn step counts into seconds with it, so it has
// to match the time that one Step() advances.
constexpr float Frame = 1.0f / 30.0f;

// Converts a duration to the nearest whole number of frames. The added half matters because float
// division can land just below a whole number: 0.7 s may give 20.9999, which plain truncation
// would turn into 20 instead of 21.
int FramesFor(float seconds)
{
    return static_cast<int>(seconds / Frame + 0.5f);
}

// Runs a table of show calls and checks the same three things after each: the template path, the
// exact class of the entity and its group. A new effect type is covered by adding a row.
TEST_F(EffectFixture, EveryShowOperationUsesItsTemplateLogicAndTheEffectsGroup)
{
    // The host comes first because its id is the parent that the child effects below attach to.
    Entity* host = ShowHost();
    ASSERT_NE(host, nullptr);
    const int parent = host->Id();
    // Builds the plain parented data that many rows share. A new serial id is drawn on every call,
    // so no two rows ask for the same entity.
    auto child = [&](int type)
    { return std::make_shared<ChildEntityData>(EntityExtension::GenerateSerialId(), type, parent); };
    auto& service = *GameEntry::Entity;
    // One row: the asset path without its common prefix and suffix, the expected class, and a
    // function that shows the effect and returns its id. The id is drawn when the function runs,
    // not when the table is built.
    struct Case
    {
        std::string Asset;
        std::type_index Logic;
        std::function<int()> Show;
    };
    using C = Constant::Entity;
    // The lambdas capture by reference, so service, parent and child have to outlive the table.
    // Some classes appear in two rows with different type ids, such as BubbleEffect and
    // CoinEffect, which shows that the type id picks the template while the class stays the same.
    const std::vector<Case> cases = {
        {"Entities/ProgressBar", typeid(ProgressBarEntity),
         [&]
         {
             // The progress bar data takes no type id, unlike the other data objects here; its
             // last argument is the starting progress.
             auto d = std::make_shared<ProgressBarData>(EntityExtension::GenerateSerialId(), parent, 0.5f);
             EntityExtension::ShowProgressBar(service, d);
             return d->Id();
         }},
        {"Entities/GuideHand", typeid(GuideHand),
         [&]
         {
             // The guide hand has no parent, so it uses the plain EffectData instead of the child
             // data.
             auto d = std::make_shared<EffectData>(EntityExtension::GenerateSerialId(), C::GuideHand);
             EntityExtension::ShowGuideHand(service, d);
             return d->Id();
         }},
        {"Entities/EffectBubble", typeid(BubbleEffect),
         [&]
         {
             auto d = std::make_shared<BubbleEffectData>(EntityExtension::GenerateSerialId(), C::EffectBubble,
                                                         parent, Emotion::Angry, nullptr);
             EntityExtension::ShowEffectBubble(service, d);
             return d->Id();
         }},
        {"Entities/EffectBubbleRectangle", typeid(BubbleEffect),
         [&]
         {
             auto d =
                 std::make_shared<BubbleEffectData>(EntityExtension::GenerateSerialId(),
                                                    C::EffectBubbleRectangle, parent, Emotion::None, nullptr);
             EntityExtension::ShowEffectBubble(service, d);
             return d->Id();
         }},
        {"Entities/EffectBubbleReward", typeid(BubbleEffectReward),
         [&]
         {
             auto d = std::make_shared<BubbleEffectRewardData>(
                 EntityExtension::GenerateSerialId(), C::EffectBubbleReward, parent, "", Currency::JadeCoin);
             EntityExtension::ShowEffectBubbleReward(service, d);
             return d->Id();
         }},
        {"Entities/EffectBubbleReceptionRest", typeid(ReceptionBubbleEffect),
         [&]
         {
             auto d = child(C::EffectBubbleReceptionRest);
             EntityExtension::ShowEffectBubbleReceptionRest(service, d);
             return d->Id();
         }},
        {"Entities/EffectBubbleExp", typeid(BubbleExpEffect),
         [&]
         {
             auto d = child(C::EffectBubbleExp);
             EntityExtension::ShowEffectBubbleExp(service, d);
             return d->Id();
         }},
        {"Entities/EffectExercise", typeid(ExerciseEffect),
         [&]
         {
             auto d = child(C::EffectExercise);
             EntityExtension::ShowEffectExercise(service, d);
             return d->Id();
         }},
        {"Entities/EffectArrow", typeid(ArrowEffect),
         [&]
         {
             auto d = child(C::EffectArrow);
             EntityExtension::ShowEffectArrow(service, d);
             return d->Id();
         }},
        {"Effect/EffectFacilityBuilding", typeid(BuildEffect),
         [&]
         {
             auto d = std::make_shared<BuildEffectData>(EntityExtension::GenerateSerialId(),
                                                        C::EffectFacilityBuilding, parent, "", 2);
             EntityExtension::ShowEffectFacilityBuilding(service, d);
             return d->Id();
         }},
        {"Effect/EffectChangeCloth", typeid(ChangeClothEffect),
         [&]
         {
             auto d = child(C::EffectChangeCloth);
             EntityExtension::ShowEffectChangeCloth(service, d);
             return d->Id();
         }},
        {"Effect/EffectWipe", typeid(WipeEffect),
         [&]
         {
             auto d = child(C::EffectWipe);
             EntityExtension::ShowEffectWipe(service, d);
             return d->Id();
         }},
        {"Effect/EffectArenaUnlock", typeid(UnlockArenaEffect),
         [&]
         {
             auto d = child(C::EffectArenaUnlock);
             EntityExtension::ShowEffectUnlockArena(service, d);
             return d->Id();
         }},
        {"Effect/EffectFacilityBuilt", typeid(BuiltEffect),
         [&]
         {
             auto d = child(C::EffectFacilityBuilt);
             EntityExtension::ShowEffectBuilt(service, d);
             return d->Id();
         }},
        {"Effect/EffectDecoration", typeid(DecorationEffect),
         [&]
         {
             auto d = std::make_shared<DecorationEffectData>(EntityExtension::GenerateSerialId(),
                                                             C::EffectDecoration, parent, "", 30,
                                                             engine::Vector3(2, 1, 1));
             EntityExtension::ShowEffectDecoration(service, d);
             return d->Id();
         }},
        {"Effect/EffectFastReception", typeid(FastReceptionEffect),
         [&]
         {
             auto d = child(C::EffectFastReception);
             EntityExtension::ShowEffectFastReception(service, d);
             return d->Id();
         }},
        {"Effect/EffectSpeedUp", typeid(SpeedUpEffect),
         [&]
         {
             auto d = child(C::EffectSpeedUp);
             EntityExtension::ShowEffectSpeedUp(service, d);
             return d->Id();
         }},
        {"Effect/EffectSpeedUp2", typeid(SpeedUpEffect),
         [&]
         {
             auto d = child(C::EffectSpeedUp2);
             // The same show function serves both speed-up templates; the type id in the data is
             // what makes the asset differ.
             EntityExtension::ShowEffectSpeedUp(service, d);
             return d->Id();
         }},
        {"Effect/EffectSpark", typeid(SparkEffect),
         [&]
         {
             auto d = child(C::EffectSpark);
             EntityExtension::ShowEffectSpark(service, d);
             return d->Id();
         }},
        {"Effect/EffectCoin", typeid(CoinEffect),
         [&]
         {
             auto d = std::make_shared<EffectData>(EntityExtension::GenerateSerialId(), C::EffectCoin);
             EntityExtension::ShowEffectCoin(service, d);
             return d->Id();
         }},
        {"Effect/EffectJadeCoin", typeid(CoinEffect),
         [&]
         {
             auto d = std::make_shared<EffectData>(EntityExtension::GenerateSerialId(), C::EffectJadeCoin);
             EntityExtension::ShowEffectCoin(service, d);
             return d->Id();
         }},
        {"Effect/EffectCoinText", typeid(CoinTextEffect),
         [&]
         {
             auto d = std::make_shared<CoinTextEffectData>(EntityExtension::GenerateSerialId(),
                                                           C::EffectCoinText, 5.0);
             EntityExtension::ShowEffectCoinText(service, d);
             return d->Id();
         }},
    };
    // Created after the host is shown and before the first effect, so the checks at the end
    // concern the effects in the table.
    testsupport::LogCapture log;
    for (const Case& c : cases)
    {
        const int id = c.Show();
        auto* entity = Shown<Entity>(id);
        // Stops at the first entity that is missing, since the lines below dereference it. The
        // asset name in the message tells which row failed.
        ASSERT_NE(entity, nullptr) << c.Asset;
        // The row holds the middle of the path: "Entities/GuideHand" becomes
        // "Assets/Game/Entities/GuideHand.json".
        EXPECT_EQ(entity->EntityAssetName(), "Assets/Game/" + c.Asset + ".json");
        // typeid on the dereferenced pointer gives the dynamic type, so a class derived from the
        // expected one would fail too. A dynamic_cast would let it pass.
        EXPECT_EQ(std::type_index(typeid(*entity)), c.Logic) << c.Asset;
        EXPECT_EQ(entity->GetEntityGroup()->Name(), "Effects") << c.Asset;
    }
    // The shipped templates build without a complaint, the coin's sound included.
    const std::vector<std::string> warnings = log.At(engine::LogLevel::Warning);
    // The streamed message is evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_TRUE(log.At(engine::LogLevel::Error).empty()) << log.At(engine::LogLevel::Error).front();
}

// Shows both coin kinds through the controller, which returns no id, so the test has to work out
// the ids beforehand.
TEST_F(EffectFixture, CoinEffectsOfTheControllerBurstWhereAskedAndEndAfterAFraction)
{
    GameController& controller = GameController::Instance();
    // Serial ids count downwards. Drawing one here uses it up, so the next show call gets that
    // value minus one: if -5 is drawn, the coin becomes -6 and the jade coin -7. Nothing else may
    // draw an id between this line and the two calls.
    const int firstId = EntityExtension::GenerateSerialId() - 1;
    controller.ShowCoinEffect({1.0f, 2.0f, 0.0f});
    controller.ShowJadeCoinEffect({-1.0f, 3.0f, 0.0f});
    auto* coin = Shown<CoinEffect>(firstId);
    auto* jade = Shown<CoinEffect>(firstId - 1);
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(jade, nullptr);
    EXPECT_EQ(coin->EntityAssetName(), "Assets/Game/Effect/EffectCoin.json");
    EXPECT_EQ(jade->EntityAssetName(), "Assets/Game/Effect/EffectJadeCoin.json");
    EXPECT_EQ(coin->GetTransform()->position(), engine::Vector3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(jade->GetTransform()->position(), engine::Vector3(-1.0f, 3.0f, 0.0f));
    EXPECT_TRUE(coin->GetSceneObject()->GetComponent<engine::ParticleSystem>()->isPlaying());

    // 0.7 s after showing it hides itself.
    Steps(FramesFor(CoinEffect::Lifetime) - 2);
    EXPECT_TRUE(GameEntry::Entity->HasEntity(firstId));
    Steps(3);
    EXPECT_FALSE(GameEntry::Entity->HasEntity(firstId));
    EXPECT_FALSE(GameEntry::Entity->HasEntity(firstId - 1));
    // The controller is a singleton and would carry its state into the next test if it were left
    // alive.
    GameController::DestroyInstance();
}

// Follows one coin text through rise, fade and hiding, then shows a second one to check that text,
// alpha, position and scale are all set anew on the reused object.
TEST_F(EffectFixture, CoinTextRisesFadesAndHidesItselfAndStartsAfreshWhenReused)
{
    GameController& controller = GameController::Instance();
    // Predicts the id that the controller will draw, as in the coin test above; the ids count down
    // by one.
    const int id = EntityExtension::GenerateSerialId() - 1;
    controller.ShowCoinTextEffect({0.5f, 1.0f, 0.0f}, {2.0f, 2.0f, 1.0f}, 1500.0);
    auto* effect = Shown<CoinTextEffect>(id);
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->GetText(), nullptr);
    ASSERT_NE(effect->GetInnerText(), nullptr);
    // Amounts from the thousands are shortened, so 1500 reads "+1.5k", while the 0.5 used further
    // down stays "+0.5". The outer and the inner text must always carry the same string.
    EXPECT_EQ(effect->GetText()->text(), "+1.5k");
    EXPECT_EQ(effect->GetInnerText()->text(), "+1.5k");
    EXPECT_EQ(effect->GetTransform()->localScale(), engine::Vector3(2.0f, 2.0f, 1.0f));
    // The template's own alpha is taken as the reference, so the test does not depend on a
    // particular value. It has to be read before the fade begins.
    const float startAlpha = effect->GetText()->color().a;

    // Up by 0.6 in 0.4 s, at full colour all the way.
    for (int i = 0; i <= FramesFor(CoinTextEffect::RiseDuration); ++i)
    {
        EXPECT_EQ(effect->GetText()->color().a, startAlpha) << "frame " << i;
        Step();
    }
    // The text started at y = 1.0 and rises by 0.6, which gives 1.6.
    EXPECT_NEAR(effect->GetTransform()->position().y, 1.6f, 1e-4f);
    // Then both texts fade out and it is gone.
    float faded = startAlpha;
    float innerFaded = startAlpha;
    const int frames = StepsUntil(
        [&]
        {
            // Keeps the lowest alpha seen rather than the last one, so the check still holds if
            // the colour is restored when the entity is hidden. The texts can still be read on
            // that last frame because hiding returns the object to the pool instead of destroying
            // it.
            faded = std::min(faded, effect->GetText()->color().a);
            innerFaded = std::min(innerFaded, effect->GetInnerText()->color().a);
            return !GameEntry::Entity->HasEntity(id);
        },
        90);
    // A negative count means that the limit of 90 frames, or 3 s, ran out with the entity still
    // there.
    ASSERT_GE(frames, 0);
    EXPECT_LT(faded, 0.1f);
    EXPECT_LT(innerFaded, 0.1f);

    // The pooled instance shows the next amount at full colour from the new place.
    const int next = EntityExtension::GenerateSerialId() - 1;
    // This overload takes no scale. The first showing used (2, 2, 1), so the later check for (1,
    // 1, 1) proves that the old scale does not stick.
    controller.ShowCoinTextEffect({-3.0f, 0.0f, 0.0f}, 0.5);
    auto* reused = Shown<CoinTextEffect>(next);
    // Without this check the lines below could pass on a newly built object and would prove
    // nothing about reuse.
    ASSERT_EQ(reused, effect);
    EXPECT_EQ(reused->GetText()->text(), "+0.5");
    EXPECT_EQ(reused->GetText()->color().a, startAlpha);
    EXPECT_EQ(reused->GetTransform()->position(), engine::Vector3(-3.0f, 0.0f, 0.0f));
    EXPECT_EQ(reused->GetTransform()->localScale(), engine::Vector3(1.0f, 1.0f, 1.0f));
    GameController::DestroyInstance();
}

class BubbleTest : public EffectFixture
{
protected:
    // Supplies the parameter row that holds the display time range. "3,5" is expected to come out
    // of DisplayTimeRange as the pair (3, 5), both ends included.
    std::string ParamTableText() const override { return "\t16\tBubbleRectangle_Time\t3,5\n"; }

    // Shows a bubble above the host and returns the live entity, or null if it did not appear,
    // which callers assert on. Without a dialog the bubble shows just a mood; the type selects the
    // round or the rectangular template.
    BubbleEffect* ShowBubble(Entity& host, Emotion emotion, const DRDialog* dialog = nullptr,
                             int type = Constant::Entity::EffectBubble)
    {
        auto data = std::make_shared<BubbleEffectData>(EntityExtension::GenerateSerialId(), type, host.Id(),
                                                       emotion, dialog);
        data->SetUseNativeScale(true);
        data->SetPosition({0.0f, 1.8f, 0.0f});
        EntityExtension::ShowEffectBubble(*GameEntry::Entity, data);
        return Shown<BubbleEffect>(data->Id());
    }

    // Reads the sprite name from the "Mood" child. The lookups are chained without null checks, so
    // the template must have that child with a SpriteRenderer on it.
    static std::string MoodOf(BubbleEffect& bubble)
    {
        return bubble.GetTransform()
            ->Find("Mood")
            ->GetSceneObject()
            ->GetComponent<engine::SpriteRenderer>()
            ->spriteName();
    }
};

// Shows the bubble twelve times and measures how long each one stays, so that the drawn durations
// can be compared with the range and with one another.
TEST_F(BubbleTest, StaysAWholeNumberOfSecondsFromTheParameterRange)
{
    Entity* host = ShowHost();
    std::set<int> seconds;
    for (int i = 0; i < 12; ++i)
    {
        BubbleEffect* bubble = ShowBubble(*host, Emotion::None);
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->DisplayTimeRange(), std::make_pair(3, 5));
        EXPECT_EQ(bubble->GetTransform()->Parent(), host->GetTransform());
        const int id = bubble->Id();
        // 200 frames are about 6.7 s, comfortably above the longest stay of 5 s. A bubble that
        // never leaves ends the test instead of hanging it.
        const int frames = StepsUntil([&] { return !GameEntry::Entity->HasEntity(id); }, 200);
        ASSERT_GT(frames, 0);
        // Rounds the measured time to the nearest second and allows 2.5 frames of error, about
        // 0.083 s. For example, 121 frames are 4.03 s, which rounds to 4 and is 0.03 s off. A stay
        // of 3.5 s would be far outside.
        const int whole = static_cast<int>(frames * Frame + 0.5f);
        EXPECT_NEAR(frames * Frame, static_cast<float>(whole), 2.5f * Frame);
        seconds.insert(whole);
    }
    // The set is sorted, so its first and last elements are the shortest and the longest stay.
    EXPECT_TRUE(*seconds.begin() >= 3 && *seconds.rbegin() <= 5)
        << *seconds.begin() << " " << *seconds.rbegin();
    // More than one distinct value shows that the time is drawn anew for a showing and not fixed
    // once.
    EXPECT_GT(seconds.size(), 1u);
}

TEST_F(BubbleTest, ShowsTheMoodSpriteOfItsEmotion)
{
    Entity* host = ShowHost();
    struct Case
    {
        Emotion Mood;
        std::string Sprite;
    };
    // Emotion::None falls back to the "Excite" sprite. Neighbouring cases expect different
    // sprites, so one left over from the previous showing cannot satisfy the wait; keep that in
    // mind when reordering them.
    for (const Case& c : std::vector<Case>{{Emotion::None, "Excite"},
                                           {Emotion::Angry, "Angry"},
                                           {Emotion::Disappoint, "Disappoint"},
                                           {Emotion::Excite, "Excite"}})
    {
        BubbleEffect* bubble = ShowBubble(*host, c.Mood);
        ASSERT_NE(bubble, nullptr);
        // The sprite may take a few frames to arrive, hence the wait of up to 10 frames instead of
        // an immediate comparison.
        ASSERT_GE(StepsUntil([&] { return !MoodOf(*bubble).empty() && MoodOf(*bubble) == c.Sprite; }, 10), 0)
            << c.Sprite << " got " << MoodOf(*bubble);
        // Hidden before the next case, so that its bubble can be taken from the pool.
        GameEntry::Entity->HideEntity(bubble->Id());
    }
}

// Switches the renderers off by hand before hiding the bubble. If showing it did not turn them on
// again, a reused bubble would stay invisible.
TEST_F(BubbleTest, AReusedBubbleHasEveryRendererOnAgain)
{
    Entity* host = ShowHost();
    BubbleEffect* bubble = ShowBubble(*host, Emotion::Angry);
    ASSERT_NE(bubble, nullptr);
    for (auto* renderer : bubble->GetSceneObject()->GetComponentsInChildren<engine::Renderer>(true))
    {
        renderer->SetEnabled(false);
    }
    GameEntry::Entity->HideEntity(bubble->Id());
    BubbleEffect* again = ShowBubble(*host, Emotion::Excite);
    // The pool has to return the same object, because a new one would have its renderers on
    // anyway.
    ASSERT_EQ(again, bubble);
    for (auto* renderer : again->GetSceneObject()->GetComponentsInChildren<engine::Renderer>(true))
    {
        EXPECT_TRUE(renderer->enabled());
    }
}

// Dialogue bubbles with the shipped lines in both languages.
class DialogBubbleTest : public BubbleTest
{
protected:
    // Adds the localization component and the dialog table to what the base fixture provides. Both
    // dictionaries are loaded up front, so a test can switch language without reading files. A
    // fatal failure here keeps the test body from running.
    void SetUp() override
    {
        BubbleTest::SetUp();
        GameEntry::Localization =
            framework::FrameworkEntry::Register(std::make_unique<framework::LocalizationComponent>());
        for (const char* language : {"Chinese-Simplified", "Chinese Traditional"})
        {
            const auto file =
                testsupport::SourceDir() / "Assets/Game/Localization" / language / "Dictionaries/Default.xml";
            // A file that cannot be read is passed on as empty text, so ParseData decides whether
            // the set-up fails.
            ASSERT_TRUE(GameEntry::Localization->ParseData(engine::ReadFileText(file).value_or("")));
        }
        GameEntry::Localization->SetLanguage("Chinese-Simplified");
        LoadTable<DRDialog>("Dialog");
    }

    static std::vector<const DRDialog*> Lines()
    {
        return GameEntry::DataTable->GetDataTable<DRDialog>()->GetAllDataRows();
    }

    // Shows a line in the rectangular bubble and waits until the mood has a sprite, since the
    // bounds of the mood mean little before that. A null bubble is returned at once for the caller
    // to assert on.
    BubbleEffect* ShowLine(Entity& host, const DRDialog& line)
    {
        BubbleEffect* bubble =
            ShowBubble(host, Emotion::None, &line, Constant::Entity::EffectBubbleRectangle);
        if (bubble != nullptr)
        {
            StepsUntil([&] { return Part<engine::SpriteRenderer>(*bubble, "Mood")->sprite() != nullptr; },
                       10);
        }
        return bubble;
    }

    // Fetches a component from a named child. The child must exist, as the result of Find is used
    // unchecked; a missing component comes back as null.
    template <class T> static T* Part(BubbleEffect& bubble, const char* name)
    {
        return bubble.GetTransform()->Find(name)->GetSceneObject()->GetComponent<T>();
    }

    // The box holds the text and the mood, side by side and apart.
    static void ExpectFitted(BubbleEffect& bubble)
    {
        const engine::Bounds box = bubble.GetSceneObject()->GetComponent<engine::SpriteRenderer>()->bounds();
        const engine::Bounds text = Part<engine::TextMesh>(bubble, "Text")->bounds();
        const engine::Bounds mood = Part<engine::SpriteRenderer>(bubble, "Mood")->bounds();
        // Both parts must keep a margin of 0.1 at the sides and 0.05 at top and bottom. In a box
        // from x = -1 to 1, a part may reach from -0.9 to 0.9.
        for (const engine::Bounds* part : {&text, &mood})
        {
            EXPECT_GE(part->min().x, box.min().x + 0.1f);
            EXPECT_LE(part->max().x, box.max().x - 0.1f);
            EXPECT_GE(part->min().y, box.min().y + 0.05f);
            EXPECT_LE(part->max().y, box.max().y - 0.05f);
        }
        // Strictly less, so the mood lies to the left of the text and the two may not even touch.
        EXPECT_LT(mood.max().x, text.min().x);
    }
};

TEST_F(DialogBubbleTest, EveryLineFitsInsideItsBubbleBesideTheMoodInBothLanguages)
{
    Entity* host = ShowHost();
    // Guards against a table that loaded empty or short, with which the loops below would pass
    // without checking much.
    ASSERT_GT(Lines().size(), 20u);
    for (const char* language : {"Chinese-Simplified", "Chinese Traditional"})
    {
        // The language is set before the bubble is shown, so the text is translated and fitted in
        // that language from the start.
        GameEntry::Localization->SetLanguage(language);
        for (const DRDialog* line : Lines())
        {
            SCOPED_TRACE(std::string(language) + " " + line->Text());
            BubbleEffect* bubble = ShowLine(*host, *line);
            ASSERT_NE(bubble, nullptr);
            auto* text = Part<engine::TextMesh>(*bubble, "Text");
            EXPECT_EQ(text->text(), LocalizationExtension::Translate(line->Text()));
            ExpectFitted(*bubble);
            // A long line wraps into lines of about even length, not a long one and a stub.
            const engine::TextLayoutResult layout = text->Layout();
            EXPECT_LE(layout.lines.size(), 2u);
            if (layout.lines.size() == 2)
            {
                // The two widths may differ by at most twice the font size. With a font size of
                // 0.2, lines of 2.0 and 1.7 pass, while 2.0 and 1.5 do not.
                EXPECT_LE(std::fabs(layout.lines[0].width - layout.lines[1].width), text->fontSize() * 2.0f);
            }
            GameEntry::Entity->HideEntity(bubble->Id());
        }
    }
}

TEST_F(DialogBubbleTest, TheLineIsATermThatFollowsALanguageChangeAndTheBubbleRefits)
{
    Entity* host = ShowHost();
    // The line whose two translations differ the most in length.
    const DRDialog* chosen = nullptr;
    size_t most = 0;
    // Translating has a side effect: the current language stays switched to the one asked for.
    // That is why the language is set explicitly again after the search.
    auto translated = [](const DRDialog& line, const char* language)
    {
        GameEntry::Localization->SetLanguage(language);
        return LocalizationExtension::Translate(line.Text());
    };
    for (const DRDialog* line : Lines())
    {
        const std::string simplified = translated(*line, "Chinese-Simplified");
        const std::string traditional = translated(*line, "Chinese Traditional");
        // Considers lines whose two texts differ and keeps the one with the longest simplified
        // text, counted in bytes. With sizes 12, 30 and 30 the second is chosen, as an equal size
        // does not replace it. Lines with equal texts are skipped because a language change could
        // not be seen on them.
        if (simplified != traditional && (chosen == nullptr || simplified.size() > most))
        {
            chosen = line;
            most = simplified.size();
        }
    }
    ASSERT_NE(chosen, nullptr);
    GameEntry::Localization->SetLanguage("Chinese-Simplified");
    BubbleEffect* bubble = ShowLine(*host, *chosen);
    ASSERT_NE(bubble, nullptr);
    auto* text = Part<engine::TextMesh>(*bubble, "Text");
    ASSERT_NE(text->GetSceneObject()->GetComponent<Localize>(), nullptr);
    // The label must hold the key of the line, not the finished translation; otherwise it could
    // not follow a later language change.
    EXPECT_EQ(text->GetSceneObject()->GetComponent<Localize>()->Term(), chosen->Text());

    GameEntry::Localization->SetLanguage("Chinese Traditional");
    // Gives the label time to take the new text and the bubble time to fit its box to it.
    Steps(2);
    EXPECT_EQ(text->text(), translated(*chosen, "Chinese Traditional"));
    ExpectFitted(*bubble);

    // Reused without a line, the bubble says nothing and keeps to its mood.
    GameEntry::Entity->HideEntity(bubble->Id());
    BubbleEffect* quiet = ShowBubble(*host, Emotion::Angry, nullptr, Constant::Entity::EffectBubbleRectangle);
    ASSERT_EQ(quiet, bubble);
    // Changing the language once more is the real test: if the old term were still attached, the
    // earlier line would come back now.
    GameEntry::Localization->SetLanguage("Chinese-Simplified");
    Steps(2);
    EXPECT_TRUE(text->text().empty());
    const engine::Bounds box = bubble->GetSceneObject()->GetComponent<engine::SpriteRenderer>()->bounds();
    // With no text the box shrinks to fit the mood alone, so a width of 1 or more would mean that
    // it kept the size of the old line.
    EXPECT_LT(box.size.x, 1.0f);
}

// The countdown bubbles: a fill that shows what is left, and taps that tell the owner.
class CountdownBubbleTest : public EffectFixture
{
protected:
    // One handler listens to both click events and records sender and id, so a test can tell which
    // event came and also that none did. The host is shown after the base set-up, which it relies
    // on.
    void SetUp() override
    {
        EffectFixture::SetUp();
        m_Host = ShowHost({1.0f, 1.0f, 0.0f});
        for (int eventId : {ReceptionClickEventArgs::EventId(), TraineeRewardClickedEventArgs::EventId()})
        {
            GameEntry::Event->Subscribe(eventId, this,
                                        [this](const void* sender, const framework::GameEventArgs& e) {
                                            m_Heard.push_back({sender, e.Id()});
                                        });
        }
    }

    // Builds a pointer release that lies (dx, dy) away from the point where the press began. The
    // distance between the two is what separates a tap from a drag.
    static engine::PointerEventData Release(float dx, float dy)
    {
        engine::PointerEventData data;
        data.pressPosition = {500.0f, 800.0f};
        data.position = {500.0f + dx, 800.0f + dy};
        return data;
    }

    // The fill's vertical scale stands for the time left, so the tests read the progress from this
    // transform.
    static engine::Transform* Fill(Entity& bubble) { return bubble.GetTransform()->Find("Mask/Fill"); }

    struct Heard
    {
        const void* Sender;
        int Id;
    };
    Entity* m_Host = nullptr;
    // Events in order of arrival. It keeps growing until a test clears it, so clear it before
    // counting.
    std::vector<Heard> m_Heard;
};

// Checks that the fill's height is the full scale times the progress, and that an emptied bubble
// is full again when reused.
TEST_F(CountdownBubbleTest, FillShrinksWithWhatIsLeftAndIsFullOnEveryShowing)
{
    auto data = std::make_shared<ChildEntityData>(EntityExtension::GenerateSerialId(),
                                                  Constant::Entity::EffectBubbleReceptionRest, m_Host->Id());
    data->SetPosition({0.0f, 2.0f, 0.0f});
    EntityExtension::ShowEffectBubbleReceptionRest(*GameEntry::Entity, data);
    auto* bubble = Shown<ReceptionBubbleEffect>(data->Id());
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetTransform()->Parent(), m_Host->GetTransform());
    // The position in the data is relative to the parent: it stays (0, 2, 0) although the host
    // itself stands at (1, 1, 0).
    EXPECT_EQ(bubble->GetTransform()->localPosition(), engine::Vector3(0.0f, 2.0f, 0.0f));
    const float full = bubble->MaxProgress();
    EXPECT_FLOAT_EQ(Fill(*bubble)->localScale().y, full);
    bubble->UpdateProgress(0.25f);
    // The fill scales from the template's full height, not from 1: with a full scale of 0.8, a
    // progress of 0.25 gives 0.2.
    EXPECT_FLOAT_EQ(Fill(*bubble)->localScale().y, full * 0.25f);
    // Ends on an empty fill on purpose, so that a value left over from this showing would stand
    // out after the reuse.
    bubble->UpdateProgress(0.0f);
    EXPECT_FLOAT_EQ(Fill(*bubble)->localScale().y, 0.0f);

    GameEntry::Entity->HideEntity(bubble->Id());
    auto next = std::make_shared<ChildEntityData>(EntityExtension::GenerateSerialId(),
                                                  Constant::Entity::EffectBubbleReceptionRest, m_Host->Id());
    EntityExtension::ShowEffectBubbleReceptionRest(*GameEntry::Entity, next);
    ASSERT_EQ(Shown<ReceptionBubbleEffect>(next->Id()), bubble);
    EXPECT_FLOAT_EQ(Fill(*bubble)->localScale().y, full);
}

// Sends the same releases to both countdown bubbles and checks that a tap raises one event, with
// the host as sender and the id that belongs to the bubble, while a drag raises none.
TEST_F(CountdownBubbleTest, ATapTellsTheOwnerAndADragDoesNot)
{
    auto rest = std::make_shared<ChildEntityData>(EntityExtension::GenerateSerialId(),
                                                  Constant::Entity::EffectBubbleReceptionRest, m_Host->Id());
    EntityExtension::ShowEffectBubbleReceptionRest(*GameEntry::Entity, rest);
    auto reward = std::make_shared<BubbleEffectRewardData>(EntityExtension::GenerateSerialId(),
                                                           Constant::Entity::EffectBubbleReward, m_Host->Id(),
                                                           "", Currency::Coin);
    EntityExtension::ShowEffectBubbleReward(*GameEntry::Entity, reward);
    auto* restBubble = Shown<ReceptionBubbleEffect>(rest->Id());
    auto* rewardBubble = Shown<BubbleEffectReward>(reward->Id());
    ASSERT_NE(restBubble, nullptr);
    ASSERT_NE(rewardBubble, nullptr);

    struct Case
    {
        float Dx, Dy;
        bool Tap;
    };
    // Marks the limit between tap and drag. The offset (6, -7.9) is about 9.92 long and still
    // counts as a tap, while exactly 10 is already a drag.
    for (const Case& c : std::vector<Case>{{0, 0, true}, {6, -7.9f, true}, {10, 0, false}, {0, -12, false}})
    {
        for (CountdownBubbleEffect* bubble : std::vector<CountdownBubbleEffect*>{restBubble, rewardBubble})
        {
            // Drops what the previous bubble or case recorded, so the count below belongs to this
            // one release.
            m_Heard.clear();
            engine::PointerEventData release = Release(c.Dx, c.Dy);
            bubble->OnPointerClick(release);
            // The count is read after a frame, so an event that is delivered with the next update
            // is included.
            Step();
            ASSERT_EQ(m_Heard.size(), c.Tap ? 1u : 0u) << c.Dx << "," << c.Dy;
            if (c.Tap)
            {
                // The sender is the entity the bubble hangs on, not the bubble, so a listener
                // learns directly whose bubble was tapped.
                EXPECT_EQ(m_Heard[0].Sender, static_cast<const void*>(m_Host));
                EXPECT_EQ(m_Heard[0].Id, bubble == restBubble ? ReceptionClickEventArgs::EventId()
                                                              : TraineeRewardClickedEventArgs::EventId());
            }
        }
    }
    // The reward icon follows the currency.
    const auto* icon = rewardBubble->GetTransform()
                           ->Find("Reward")
                           ->GetSceneObject()
                           ->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(icon->spriteName(), "U_Coin0");
}

// Plays a build of 2 s and checks the bar at the start, halfway and at the end, then the total
// time up to completion.
TEST_F(EffectFixture, BuildEffectFillsItsBarOverTheDurationAndCompletesJustAfter)
{
    Entity* facility = ShowHost();
    auto data = std::make_shared<BuildEffectData>(
        EntityExtension::GenerateSerialId(), Constant::Entity::EffectFacilityBuilding, facility->Id(), "", 3);
    EntityExtension::ShowEffectFacilityBuilding(*GameEntry::Entity, data);
    auto* effect = Shown<BuildEffect>(data->Id());
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->GetProgressBar(), nullptr);
    // The last argument of the data, 3 here, comes back as the index of the effect.
    EXPECT_EQ(effect->Index(), 3);
    EXPECT_EQ(effect->GetProgressBar()->Progress(), 0.0f);

    effect->PlayEffect(2.0f);
    Steps(FramesFor(1.0f));
    // 30 of 60 frames make half the bar. One frame adds about 0.017, so the tolerance of 0.04
    // allows for roughly two frames.
    EXPECT_NEAR(effect->GetProgressBar()->Progress(), 0.5f, 0.04f);
    EXPECT_FALSE(effect->PlayCompleted());
    const int frames = StepsUntil([&] { return effect->PlayCompleted(); }, 120);
    ASSERT_GE(frames, 0);
    EXPECT_FLOAT_EQ(effect->GetProgressBar()->Progress(), 1.0f);
    // About 1 s more of filling, then the 0.1 s pause.
    EXPECT_NEAR((FramesFor(1.0f) + frames) * Frame, 2.1f, 3 * Frame);
}

// Uses the wipe effect to check that playing is a separate step after showing, that completion is
// reported after about 0.6 s, and that only a new showing makes the effect playable again.
TEST_F(EffectFixture, OneShotEffectsCompleteOnceUntilHiddenAndShownAgain)
{
    Entity* trainer = ShowHost();
    auto show = [&]
    {
        auto data = std::make_shared<ChildEntityData>(EntityExtension::GenerateSerialId(),
                                                      Constant::Entity::EffectWipe, trainer->Id());
        EntityExtension::ShowEffectWipe(*GameEntry::Entity, data);
        return Shown<WipeEffect>(data->Id());
    };
    WipeEffect* wipe = show();
    ASSERT_NE(wipe, nullptr);
    engine::ParticleSystem* particles = wipe->GetParticleSystem();
    ASSERT_NE(particles, nullptr);
    EXPECT_FALSE(particles->isPlaying());

    wipe->PlayEffect();
    EXPECT_TRUE(particles->isPlaying());
    // 0.6 s is 18 frames: after 16 the effect must still be running, and within the next 4 it must
    // report completion.
    Steps(FramesFor(0.6f) - 2);
    EXPECT_FALSE(wipe->Completion());
    ASSERT_GE(StepsUntil([&] { return wipe->Completion(); }, 4), 0);

    // Completed: a second play changes nothing.
    particles->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    Step();
    wipe->PlayEffect();
    EXPECT_FALSE(particles->isPlaying());
    EXPECT_TRUE(wipe->Completion());

    GameEntry::Entity->HideEntity(wipe->Id());
    WipeEffect* again = show();
    ASSERT_EQ(again, wipe);
    // Showing the effect again has to reset the completion flag, or a reused wipe would ignore
    // PlayEffect.
    EXPECT_FALSE(again->Completion());
    again->PlayEffect();
    EXPECT_TRUE(particles->isPlaying());
}

// Shows two effects together: a decoration set up from its data and a spark that goes when its
// particles are done. The spark is expected to leave first, as the timing at the end depends on
// that order.
TEST_F(EffectFixture, DecorationSparklesAsTheDataSaysAndSparkEndsWithItsParticles)
{
    Entity* arena = ShowHost();
    auto deco = std::make_shared<DecorationEffectData>(EntityExtension::GenerateSerialId(),
                                                       Constant::Entity::EffectDecoration, arena->Id(), "",
                                                       40, engine::Vector3(3.0f, 2.0f, 1.0f));
    deco->SetScale({1.5f, 1.5f, 1.0f});
    EntityExtension::ShowEffectDecoration(*GameEntry::Entity, deco);
    auto spark = std::make_shared<ChildEntityData>(EntityExtension::GenerateSerialId(),
                                                   Constant::Entity::EffectSpark, arena->Id());
    EntityExtension::ShowEffectSpark(*GameEntry::Entity, spark);
    auto* decoration = Shown<DecorationEffect>(deco->Id());
    auto* sparkEffect = Shown<SparkEffect>(spark->Id());
    ASSERT_NE(decoration, nullptr);
    ASSERT_NE(sparkEffect, nullptr);
    engine::ParticleSystem* system = decoration->GetParticleSystem();
    // The emission rate and the size of the emitting area come from the data, so one template
    // serves decorations of different sizes.
    EXPECT_EQ(system->emission().rateOverTime, 40.0f);
    EXPECT_EQ(system->shape().scale, engine::Vector3(3.0f, 2.0f, 1.0f));
    EXPECT_EQ(decoration->GetTransform()->localScale(), engine::Vector3(1.5f, 1.5f, 1.0f));
    EXPECT_TRUE(system->isPlaying());
    EXPECT_TRUE(sparkEffect->GetParticleSystem()->isPlaying());

    const int sparkFrames = StepsUntil([&] { return !GameEntry::Entity->HasEntity(spark->Id()); }, 120);
    ASSERT_GE(sparkFrames, 0);
    // The entity is already hidden here, but its object lives on in the pool and can still be
    // asked.
    EXPECT_FALSE(sparkEffect->GetParticleSystem()->isPlaying());
    const int decorationFrames = StepsUntil([&] { return !GameEntry::Entity->HasEntity(deco->Id()); }, 60);
    ASSERT_GE(decorationFrames, 0);
    // The second wait starts where the first one stopped, so the sum of the two counts is the
    // decoration's time on screen, compared with its lifetime to within three frames.
    EXPECT_NEAR((sparkFrames + decorationFrames + 1) * Frame, DecorationEffect::Lifetime, 3 * Frame);
}

// The arrow has no lifetime of its own: it bobs until PlayAnimationHide is called and then removes
// itself.
TEST_F(EffectFixture, ArrowBobsUntilToldToHideThenHidesItself)
{
    Entity* librarian = ShowHost();
    auto data = std::make_shared<ChildEntityData>(EntityExtension::GenerateSerialId(),
                                                  Constant::Entity::EffectArrow, librarian->Id());
    data->SetPosition({0.0f, 2.0f, 0.0f});
    EntityExtension::ShowEffectArrow(*GameEntry::Entity, data);
    auto* arrow = Shown<ArrowEffect>(data->Id());
    ASSERT_NE(arrow, nullptr);
    // -1 means that the tween repeats without end.
    EXPECT_EQ(arrow->BobbingTween().Loops(), -1);
    EXPECT_FLOAT_EQ(arrow->BobbingTween().Duration(), ArrowEffect::BobDuration);

    float highest = 0.0f;
    for (int i = 0; i < FramesFor(2.0f); ++i)
    {
        Step();
        highest = std::max(highest, arrow->GetTransform()->localPosition().y);
        // The bobbing goes upwards from the given height and never dips below it, apart from a
        // small allowance for float error.
        EXPECT_GE(arrow->GetTransform()->localPosition().y, 2.0f - 1e-4f);
    }
    // The height is sampled once a frame, so the true peak may lie between two samples; the
    // tolerance of 0.01 covers that.
    EXPECT_NEAR(highest, 2.0f + ArrowEffect::BobHeight, 0.01f);
    EXPECT_TRUE(GameEntry::Entity->HasEntity(data->Id()));

    arrow->PlayAnimationHide();
    ASSERT_GE(StepsUntil([&] { return !GameEntry::Entity->HasEntity(data->Id()); }, 30), 0);
    // A tween that outlived the hiding would go on moving an object that is back in the pool.
    EXPECT_FALSE(arrow->BobbingTween().IsActive());
}

// The hand has no parent, so the position in its data is taken as a world position.
TEST_F(EffectFixture, GuideHandStandsAtItsWorldPosition)
{
    auto data =
        std::make_shared<EffectData>(EntityExtension::GenerateSerialId(), Constant::Entity::GuideHand);
    data->SetPosition({4.5f, -2.0f, 0.0f});
    data->SetUseNativeScale(true);
    EntityExtension::ShowGuideHand(*GameEntry::Entity, data);
    auto* hand = Shown<GuideHand>(data->Id());
    ASSERT_NE(hand, nullptr);
    // The object's name carries the entity id: for id -7 it reads "GuideHand [-7]".
    EXPECT_EQ(hand->GetSceneObject()->name(), "GuideHand [" + std::to_string(data->Id()) + "]");
    EXPECT_EQ(hand->GetTransform()->position(), engine::Vector3(4.5f, -2.0f, 0.0f));
}

} // namespace
} // namespace Pavondel2
