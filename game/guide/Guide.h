#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/sequence/Sequence.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine
{
class SceneObject;
class Transform;
} // namespace engine

namespace framework
{
class GameEventArgs;
}

namespace Pavondel2
{

class ArenaInfo;
class GuideStep;

// What a step waits for before it opens the overlay, besides the opening story being neither loading
// nor open. Club numbers are the current club's id; arena counts count its arena records.
struct GuideEntry
{
    // Exactly this club, or (ClubOrLater) this club or a later one.
    std::optional<int> ClubId;
    bool ClubOrLater = false;
    int MinArenas = 0;
    // No training plot holds an arena still being built.
    bool NoneBuilding = false;
    bool ClubScenePresent = false;
    bool MainScreenPresent = false;
    // The current mode reports ready.
    bool ModeReady = false;
    bool NoLoadingForm = false;
    // No guide overlay is open.
    bool OverlayClosed = false;
    // Holds now.
    bool Holds() const;
};

// A step's timed sequence: its actions and waits after the start and the entry wait, which the
// controller runs for it. It ends the step with GuideStep::End.
using GuideStepSequence = std::function<engine::Sequence(GuideStep&)>;

// One row of the step table, for one value of "StepId".
struct GuideStepRow
{
    int StepId = 0;
    // The sequence's name, for the log.
    const char* Name = "";
    GuideEntry Entry;
    // Advanced at once, without a sequence.
    bool AdvanceAtOnce = false;
    // Empty while the step has no sequence yet: the controller leaves that step alone (it neither
    // runs nor advances it), so a step that comes later is still taught once it is there.
    GuideStepSequence Run;
};

// The tutorial controller: one per run, on its own scene object "Guide" far off screen, kept across
// scene loads. The saved "StepId" names the step that comes next. While no step runs it starts the
// current step's sequence (one per frame at most); the sequence waits until its feature is reachable,
// leads the player with the overlay (GuideForm), the pointing hand and the camera, and advances the
// step. Steps never lock the player out: a target that cannot appear ends the step with an error in
// the log and every touch let through, and the step is tried again later in the run.
class Guide : public engine::Component
{
public:
    static constexpr int StepCount = 20;
    static constexpr const char* GuideHandAsset = "U_GuideHand";
    // World units per second of the guide's camera moves.
    static constexpr float CameraSpeed = 6.0f;
    // Seconds of real time before a step whose target could not appear is tried again.
    static constexpr float FailedStepRetrySeconds = 10.0f;

    ~Guide() override;

    // Created on first use in the current world.
    static Guide* Instance();
    static bool HasInstance() { return s_Instance != nullptr; }

    // The step table as the game ships it; rows 0 to StepCount - 1.
    static const std::array<GuideStepRow, StepCount>& StepTable();

    // Reads the step from "StepId" and starts leading.
    void OnEnter();
    // Stops every step, empties the hand pool; the step reads -1 until the next OnEnter.
    void OnLeave();

    bool Guiding() const { return m_Guiding; }
    int StepId() const { return m_StepId; }

    // One step further: saved as "StepId" (never below what is saved already) and sent as "QZ_Guide".
    void GoToNextStep();

    // The row this run uses for a step; a row can be replaced (a step's sequence slotted in).
    const GuideStepRow& Row(int stepId) const { return m_Steps.at(static_cast<size_t>(stepId)); }
    void SetStepSequence(int stepId, GuideStepSequence run);
    void SetStepEntry(int stepId, const GuideEntry& entry);

    // A pointing hand from the pool (or made from "U_GuideHand"), active, at scale 1, under parent, at
    // the world position; null when the template could not be loaded.
    engine::SceneObject* GetAvailableGuideHand(engine::Transform* parent, const engine::Vector3& position);
    // Back to the pool: hidden, on the default layer, under the guide's own object.
    void PushGuideHand(engine::SceneObject* hand);
    // Ends once the hand template is cached, or could not be loaded.
    engine::Sequence LoadGuideHandCor();
    int PooledHandCount() const { return static_cast<int>(m_AvailableGuideHands.size()); }
    int MadeHandCount() const { return m_MadeHands; }

    // The scene camera's screen position of a world position (reference pixels).
    engine::Vector3 WorldToScreenPoint(const engine::Vector3& position) const;
    // (x, y) with the camera's current depth: where the camera moves to look at it.
    engine::Vector3 GetMoveCameraPosition(const engine::Vector3& position) const;
    engine::Vector3 GetMoveCameraPosition(float x, float y) const;

    // The arena record of the club's first plot, whatever its kind (the arena the player built in the
    // first step); null while that plot is empty or there is no club.
    static ArenaInfo* FirstBuiltArena();
    // That arena's level of an attribute; 0 without the arena or the attribute.
    static int FirstBuiltArenaLevel(int attribute);

    // The story step is due: from step 5 on, once some arena of the current club has more than one
    // level of places, until the story step has run ("HasGuidedStory").
    bool CheckStoryStep() const;
    // An upgrade of arena places that makes the story step due starts it in place of the running step.
    void OnUpgrade(const void* sender, const framework::GameEventArgs& e);
    // Stops the running numbered step (its overlay closed, its hand back, what it disabled restored)
    // and runs the story step; the numbered step starts again from its beginning after it.
    void StartStoryStep();
    bool StoryStepRunning() const { return m_StoryRunning; }

    // True while a step sequence runs; the controller enters the tutorial only when it is false.
    bool m_Guiding = false;

    // Called by a hand's marker when the hand's object goes (a form took it along).
    void ForgetHand(engine::SceneObject* hand);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    friend class GuideStep;

    engine::Sequence RunStep(int stepId, GuideStepSequence run, GuideEntry entry);
    engine::Sequence RunStoryStep();
    // The running step failed: it is stopped at the next update and tried again later.
    void StepFailed();

    inline static Guide* s_Instance = nullptr;
    int m_StepId = -1;
    std::array<GuideStepRow, StepCount> m_Steps = StepTable();
    std::vector<engine::SceneObject*> m_AvailableGuideHands;
    // Hands out of the pool.
    std::vector<engine::SceneObject*> m_HandsInUse;
    int m_MadeHands = 0;
    bool m_HandTemplateMissing = false;
    bool m_Subscribed = false;
    // Unscaled time before which a failed step is not started again.
    float m_RetryAt = 0.0f;
    bool m_StepFailed = false;
    engine::SequenceHandle m_StepSequence;
    // The numbered step while its sequence runs, so the story step can make it give back what it holds.
    GuideStep* m_CurrentStep = nullptr;
    bool m_StoryRunning = false;
    // Cleared when the guide goes, so hands that outlive it know.
    std::shared_ptr<Guide*> m_Alive = std::make_shared<Guide*>(this);
};

} // namespace Pavondel2
