/*
 * Loads the shipped templates one by one, plays their animation clips and checks that they suit
 * the objects they move. One test reads the curves' keys without playing them; the other applies
 * each clip at 30 samples a second and follows the parts of the figures. Both go from template
 * file to instance, from there to its animated objects and then to their clips, and destroy the
 * instance before the next file is loaded. Component types and the global services must be set up
 * before the first template is instantiated. A closing list of names makes sure the checks were
 * not passed by finding nothing.
 */
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationPose.h"
#include "engine/animation/Animator.h"
#include "engine/app/Application.h"
#include "engine/assets/AssetExtensions.h"
#include "engine/assets/BuiltinComponents.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "framework/core/FrameworkEntry.h"
#include "framework/localization/LocalizationComponent.h"
#include "game/club/arenas/ArenaSetup.h"
#include "game/club/business/BusinessComponents.h"
#include "game/club/people/PeopleComponents.h"
#include "game/club/tutors/TutorComponents.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Launcher.h"
#include "game/frame/effects/EffectComponents.h"
#include "game/frame/ui/FormSetup.h"
#include "game/support/ServiceFixture.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

// Every clip of every shipped template, applied the way the engine applies it, so a clip keyed for
// another meaning of its curves (offsets where values are set, or the reverse) fails here and not
// as a floating head on screen.

namespace Pavondel2
{
namespace
{

namespace fs = std::filesystem;

// How far a figure's part may move from its place in the template: a bob, a lean, a sit. A clip
// read with the wrong meaning moves heads and bodies by their whole height.
constexpr float PartReach = 0.25f;
// Matched by exact name. Other children are searched but not measured themselves.
constexpr std::array<const char*, 6> FigureParts{"Head",     "Body",    "ArmLeft",
                                                 "ArmRight", "LegLeft", "LegRight"};

bool EndsWith(const std::string& text, std::string_view end)
{
    // The length is compared first, because the unsigned subtraction would wrap round for a text
    // shorter than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Shipped templates: every ".json" under the assets but the atlases and animation files.
std::vector<fs::path> TemplateFiles()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(testsupport::SourceDir() / "Assets/Game"))
    {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && EndsWith(name, ".json") &&
            !EndsWith(name, engine::AssetExtension::SpriteAtlas) &&
            !EndsWith(name, engine::AssetExtension::Animator))
        {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no set order; sorting makes every run visit the templates in the
    // same one.
    std::sort(files.begin(), files.end());
    return files;
}

// An animated object of a template and the clips it can play.
struct Player
{
    engine::SceneObject* Object = nullptr;
    std::vector<const engine::AnimationClip*> Clips;
};

// Gathers both kinds of animated object, those with an Animation and those with an Animator. An
// object that has both is listed twice. The clip pointers are borrowed, so the list must not be
// used after the instance is destroyed.
std::vector<Player> PlayersIn(engine::SceneObject& root)
{
    std::vector<Player> players;
    for (engine::Animation* animation : root.GetComponentsInChildren<engine::Animation>(true))
    {
        // This reference is good only until the next emplace_back, which may move the elements.
        Player& player = players.emplace_back(Player{animation->GetSceneObject(), {}});
        for (const engine::AnimationState& state : *animation)
        {
            player.Clips.push_back(&state.clip());
        }
    }
    for (engine::Animator* animator : root.GetComponentsInChildren<engine::Animator>(true))
    {
        Player& player = players.emplace_back(Player{animator->GetSceneObject(), {}});
        // An animator without a controller stays in the list with no clips, so the loops over its
        // clips do nothing.
        if (animator->controller() != nullptr)
        {
            for (const auto& clip : animator->controller()->Clips)
            {
                player.Clips.push_back(clip.get());
            }
        }
    }
    return players;
}

// An empty path means the animated object itself; any other is looked up below it. The result is
// null when no such child exists, which the caller has to check.
engine::Transform* TargetOf(const engine::SceneObject& object, const engine::AnimationCurveBinding& curve)
{
    engine::Transform* root = object.GetTransform();
    return curve.Path.empty() ? root : root->Find(curve.Path);
}

bool IsPosition(engine::AnimatedProperty p)
{
    return p == engine::AnimatedProperty::PositionX || p == engine::AnimatedProperty::PositionY ||
           p == engine::AnimatedProperty::PositionZ;
}

// Whatever is not X or Y is read as Z, so callers must first make sure with IsPosition that the
// property is a position.
float Axis(const engine::Vector3& v, engine::AnimatedProperty p)
{
    return p == engine::AnimatedProperty::PositionX   ? v.x
           : p == engine::AnimatedProperty::PositionY ? v.y
                                                      : v.z;
}

// The figure's parts below an animated object, found wherever they hang ("Figure/Head" or "Head").
std::vector<engine::Transform*> PartsOf(engine::Transform& root)
{
    std::vector<engine::Transform*> parts;
    for (int32_t i = 0; i < root.ChildCount(); ++i)
    {
        engine::Transform* child = root.GetChild(i);
        const std::string& name = child->GetSceneObject()->name();
        if (std::find(FigureParts.begin(), FigureParts.end(), name) != FigureParts.end())
        {
            parts.push_back(child);
        }
        // Goes on below a matching part too, so nested parts are all found, each parent before its
        // children. The object passed in is never matched itself.
        for (engine::Transform* below : PartsOf(*child))
        {
            parts.push_back(below);
        }
    }
    return parts;
}

// The services are declared before the application, so they are built first and destroyed last.
class TemplateClipsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every component type used by a template has to be registered before the tests
        // instantiate it.
        engine::RegisterBuiltinComponents();
        RegisterEffectComponents();
        RegisterPeopleComponents();
        RegisterArenaComponents();
        RegisterTutorComponents();
        RegisterBusinessComponents();
        RegisterFormComponents();
        // Texts are localised and the effects' helpers look at the scene camera as soon as they are enabled.
        GameEntry::Localization =
            framework::FrameworkEntry::Register(std::make_unique<framework::LocalizationComponent>());
        GameEntry::MoveCamera = Launcher::AddSceneCamera(m_App.GetWorld());
    }

    clubtest::CoreServices m_Services;
    engine::Application m_App;
};

TEST_F(TemplateClipsTest, EveryCurveAnimatesAPartThatIsThereAndPassesByItsRestingPlace)
{
    testsupport::LogCapture log;
    std::set<std::string> animated;
    for (const fs::path& file : TemplateFiles())
    {
        const std::string source = fs::relative(file, testsupport::SourceDir()).string();
        SCOPED_TRACE(source);
        engine::SceneObject* root = engine::Instantiate(engine::Template::Load(file));
        ASSERT_NE(root, nullptr);
        for (const Player& player : PlayersIn(*root))
        {
            for (const engine::AnimationClip* clip : player.Clips)
            {
                // Reached only when there is a clip, so the set names the templates that really
                // had something to check.
                animated.insert(root->name());
                for (const engine::AnimationCurveBinding& curve : clip->Curves())
                {
                    const std::string what = clip->name() + ": '" + curve.Path + "' " +
                                             std::string(engine::AnimatedPropertyName(curve.Property));
                    engine::Transform* target = TargetOf(*player.Object, curve);
                    ASSERT_NE(target, nullptr) << what << " names no part of the template";
                    // Alpha and sprite curves need something to act on: a sprite renderer in the
                    // scene or an image in the UI.
                    if (curve.Property == engine::AnimatedProperty::ColorA ||
                        curve.Property == engine::AnimatedProperty::Sprite)
                    {
                        const engine::SceneObject& part = *target->GetSceneObject();
                        EXPECT_TRUE(part.GetComponent<engine::SpriteRenderer>() != nullptr ||
                                    part.GetComponent<engine::Image>() != nullptr)
                            << what << " on a part that draws nothing";
                    }
                    // The other properties have no resting place to compare with.
                    if (!IsPosition(curve.Property))
                    {
                        continue;
                    }
                    // A position curve sets the place: somewhere in the clip the part is at, or
                    // close to, where the template puts it.
                    const float rest = Axis(target->localPosition(), curve.Property);
                    // Starts at infinity, so a position curve without any keys fails the check
                    // below.
                    float nearest = INFINITY;
                    for (const engine::Keyframe& key : curve.Curve.Keys())
                    {
                        // For a part resting at 1.2, keys of 1.2 and 1.3 give 0 and pass, while
                        // the same motion keyed as offsets, 0 and 0.1, gives 1.1 and fails. A part
                        // resting near 0 passes either way, so this check cannot tell the two
                        // meanings apart there.
                        nearest = std::min(nearest, std::fabs(key.Value - rest));
                    }
                    EXPECT_LE(nearest, PartReach) << what << " never comes near its resting " << rest;
                }
            }
        }
        engine::World::Destroy(root);
    }
    for (const char* name : {"Trainee", "Trainer", "Tutor1", "Chief", "Facility_Dart"})
    {
        EXPECT_EQ(animated.count(name), 1u) << name << " has no clips to check";
    }
}

TEST_F(TemplateClipsTest, FiguresStayWholeThroughEveryClip)
{
    testsupport::LogCapture log;
    std::set<std::string> figures;
    for (const fs::path& file : TemplateFiles())
    {
        const std::string source = fs::relative(file, testsupport::SourceDir()).string();
        engine::SceneObject* root = engine::Instantiate(engine::Template::Load(file));
        ASSERT_NE(root, nullptr) << source;
        // A visitor's parts stay inside the box players tap it by.
        const auto* box = root->GetComponent<engine::BoxCollider2D>();
        // The box is looked up on the template's root only. Without one the box check is skipped,
        // but the distance check still runs.
        for (const Player& player : PlayersIn(*root))
        {
            const std::vector<engine::Transform*> parts = PartsOf(*player.Object->GetTransform());
            // Animated objects without any figure part below them, such as plain effects, are not
            // figures.
            if (parts.empty())
            {
                continue;
            }
            figures.insert(root->name());
            // Runs parallel to the list of parts, index by index, and is taken before any clip is
            // applied, so it holds the template's own places.
            std::vector<engine::Vector3> rest;
            for (engine::Transform* part : parts)
            {
                rest.push_back(part->localPosition());
            }
            for (const engine::AnimationClip* clip : player.Clips)
            {
                // The farthest any part gets from its place, and any moment a part leaves the box;
                // one message per clip.
                float farthest = 0.0f;
                std::string farthestWhat;
                std::string outside;
                engine::AnimationPose pose;
                const float step = 1.0f / 30.0f;
                // The extra half step keeps rounding in the repeated additions from losing the
                // last sample. A clip of 0.06 s is sampled at 0, 0.033 and, cut back from 0.067,
                // at 0.06. A clip of length 0 still gets one sample.
                for (float t = 0.0f; t <= clip->length() + step * 0.5f; t += step)
                {
                    const float time = std::min(t, clip->length());
                    // One clip alone at full weight, so no blending hides a wrong value.
                    pose.Apply(*player.Object, {engine::PoseSample{clip, time, 1.0f}});
                    for (size_t i = 0; i < parts.size(); ++i)
                    {
                        const engine::Vector3 at = parts[i]->localPosition();
                        const std::string what = parts[i]->GetSceneObject()->name() + " at " +
                                                 std::to_string(time) + " s is at (" + std::to_string(at.x) +
                                                 ", " + std::to_string(at.y) + "), its place is (" +
                                                 std::to_string(rest[i].x) + ", " +
                                                 std::to_string(rest[i].y) + ")";
                        // Measured in the plane only; depth is ignored. A shift of 0.2 on both
                        // axes is 0.28 and so beyond the reach, though neither axis is by itself.
                        const float away = std::hypot(at.x - rest[i].x, at.y - rest[i].y);
                        if (away > farthest)
                        {
                            farthest = away;
                            farthestWhat = what;
                        }
                        // Only the first moment outside is kept, which keeps the message short for
                        // a clip that stays out.
                        if (box != nullptr && outside.empty())
                        {
                            // Read again for each sample, as the clip may move the object that
                            // carries the box. The part's position() is used here, not the local
                            // one, because the box is not measured from the part's parent. A part
                            // exactly on the edge counts as inside.
                            const engine::Bounds bounds = box->bounds();
                            const engine::Vector3 p = parts[i]->position();
                            if (p.x < bounds.min().x || p.x > bounds.max().x || p.y < bounds.min().y ||
                                p.y > bounds.max().y)
                            {
                                outside = what;
                            }
                        }
                    }
                }
                EXPECT_LE(farthest, PartReach) << source << " " << clip->name() << ": " << farthestWhat;
                EXPECT_EQ(outside, "") << source << " " << clip->name() << ": a part leaves the figure's box";
                // Let go, the figure is back as the template made it.
                pose.Restore();
                // The resting places were measured once for all clips, so a pose that was not
                // undone would also spoil the samples of the next clip.
                for (size_t i = 0; i < parts.size(); ++i)
                {
                    EXPECT_FLOAT_EQ(parts[i]->localPosition().x, rest[i].x) << source << " " << clip->name();
                    EXPECT_FLOAT_EQ(parts[i]->localPosition().y, rest[i].y) << source << " " << clip->name();
                }
            }
        }
        engine::World::Destroy(root);
    }
    // A renamed part or a lost clip would make the loops skip a figure without a word; these names
    // must have been reached.
    for (const char* name : {"Trainee", "Trainer", "CoachMan", "Librarian", "Receptionist", "Recruiter",
                             "Chief", "Tutor1", "Tutor9"})
    {
        EXPECT_EQ(figures.count(name), 1u) << name << " was not checked as a figure";
    }
}

} // namespace
} // namespace Pavondel2
