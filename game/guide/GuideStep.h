#pragma once

#include "engine/core/Vector.h"
#include "engine/sequence/Sequence.h"
#include "game/frame/UIFormId.h"
#include "game/guide/Guide.h"
#include "game/guide/GuideForm.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class BoxCollider2D;
class RectTransform;
class SceneObject;
class Transform;
} // namespace engine

namespace Pavondel2
{

class Guide;

// One running step: what it holds (the overlay it opened, the hand it shows, its tap flag) and the
// building blocks its sequence is written with. Lives in the controller's sequence as long as the
// step runs; whatever the step still holds when it ends, however it ends, is given back.
//
// A wait on the player names what must stay there meanwhile (the plot, the form, the button): when
// that is gone, or a form that was asked for fails to open, the step fails: the error is logged,
// everything the step set up is taken away so every touch goes through, and the step's sequence
// never resumes (the controller stops it and tries the step again later). A building block that
// finds nothing to work on (no overlay open) fails the step the same way.
class GuideStep
{
public:
    GuideStep(Guide& guide, int stepId);
    ~GuideStep();
    GuideStep(const GuideStep&) = delete;
    GuideStep& operator=(const GuideStep&) = delete;

    Guide& Controller() const { return m_Guide; }
    int StepId() const { return m_StepId; }
    // The overlay this step opened, while it is open.
    GuideForm* Form() const;
    std::optional<int> FormSerialId() const { return m_FormSerialId; }
    engine::SceneObject* Hand() const { return m_Hand; }
    bool Tapped() const { return m_Tapped; }
    bool Ended() const { return m_Ended; }
    bool Failed() const { return m_Failed; }

    // Fails the step (see above); a step fails once.
    void Fail(const std::string& what);

    // ---- Waits ----
    // Until the entry holds (the opening story neither loading nor open included).
    engine::Sequence WaitForEntry(const GuideEntry& entry);
    // Until no guide overlay is open.
    engine::Sequence WaitOverlayClosed();
    // Until reached() holds. present() is asked each frame before it: false fails the step with
    // "what" in the message.
    engine::Sequence WaitOnTarget(std::function<bool()> reached, std::function<bool()> present,
                                  std::string what);
    // Until a form of that id is open; present() as above (the thing whose tap opens it).
    engine::Sequence WaitForFormOpen(UIFormId id, std::function<bool()> present, std::string what);
    // Until the form of that serial id is closed.
    engine::Sequence WaitForFormClosed(int serialId);
    // Until no form of that id is open.
    engine::Sequence WaitForFormClosed(UIFormId id);
    // Until the overlay itself is tapped (installs the tap action and takes it away after).
    engine::Sequence WaitForTap();
    engine::Sequence Wait(float seconds);

    // ---- The overlay ----
    // Opens the overlay and waits until it is open; fails the step when it cannot open.
    engine::Sequence OpenOverlay();
    // The tip panel at the bottom or the top; waitShown waits for it to have rolled open.
    engine::Sequence ShowPanel(GuideForm::GuidePosition position, bool waitShown);
    // Types the term's tip (a brush stroke first for a follow-up tip) and waits for the typing.
    engine::Sequence Tip(const std::string& term, bool brushFirst = false);
    void EnableMask(bool enable);
    // Hole over a scene object's collider and a hand over it (screen offset in reference pixels).
    void SpotlightObject(const engine::BoxCollider2D& collider, engine::Vector2 handOffset = {});
    // Hole over a form's element and a hand under that form at handPosition (the element's owner
    // gives it, offset included).
    void SpotlightElement(const engine::RectTransform& element, engine::Transform& form,
                          const engine::Vector3& handPosition);
    void CloseOverlay();

    // ---- The hand ----
    // Shows this step's hand (the one it holds, or one from the pool) under parent at position.
    void ShowHand(engine::Transform* parent, const engine::Vector3& position);
    void ReturnHand();

    // ---- The camera ----
    // Moves the camera to look at the world position (speed × CameraSpeed) and waits for it.
    engine::Sequence MoveCamera(const engine::Vector3& position, float speedFactor = 1.0f);
    void EnableGestures(bool enable);
    // The camera follows the object (a walker) until StopFollowing.
    void Follow(engine::SceneObject* target);
    void StopFollowing();

    // Something the step turned off elsewhere (a button, a scroll) is turned back on by undo when the
    // step ends or is stopped for the story step, unless the step gave it back itself first.
    void OnRelease(std::function<void()> undo);

    // ---- End ----
    // Hand back, overlay closed, camera gestures on, then one step further unless advance is false
    // (or the step failed); guiding ends with the sequence.
    void End(bool advance = true);
    // Gives back whatever the step still holds; a failed step lets every touch through first.
    void Release(bool failed);

private:
    Guide& m_Guide;
    int m_StepId;
    std::optional<int> m_FormSerialId;
    engine::SceneObject* m_Hand = nullptr;
    bool m_Tapped = false;
    bool m_Ended = false;
    bool m_Failed = false;
    bool m_GesturesOff = false;
    bool m_Following = false;
    std::vector<std::function<void()>> m_Undo;

    void Undo();
};

} // namespace Pavondel2
