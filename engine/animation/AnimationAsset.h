#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/text/Json.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

struct AnimatorParameter
{
    std::string Name;
    bool DefaultValue = false;
};

struct AnimatorCondition
{
    std::string Parameter;
    // The transition may be taken while the parameter has this value.
    bool Value = true;
};

struct AnimatorStateDefinition
{
    std::string Name;
    // The clip's name among the asset's clips; empty for a state that shows nothing.
    std::string Clip;
    float Speed = 1.0f;
};

// From one state to another, taken when every condition holds and, with an exit time, once the
// source state's normalised time has reached it. The states cross-fade over Duration seconds.
struct AnimatorTransition
{
    std::string From;
    std::string To;
    std::vector<AnimatorCondition> Conditions;
    std::optional<float> ExitTime;
    float Duration = 0.0f;
};

// The state machine of an Animator: boolean parameters, states each playing one clip, transitions.
struct AnimatorController
{
    std::vector<AnimatorParameter> Parameters;
    std::vector<AnimatorStateDefinition> States;
    std::vector<AnimatorTransition> Transitions;
    // The state entered first; empty means the first state.
    std::string DefaultState;
    std::vector<std::shared_ptr<const AnimationClip>> Clips;

    const AnimatorStateDefinition* FindState(std::string_view name) const;
    std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const;
};

// An ".anim.json" file: clips, and for an animator its state machine.
//
//     {
//         "clips": [ { "name": "Spike_Idle", ... }, { "name": "Spike", ... } ],   see AnimationClip
//         "animator": {                                                          optional
//             "parameters": [ { "name": "Show", "default": false } ],
//             "defaultState": "Idle",
//             "states": [ { "name": "Idle", "clip": "Spike_Idle" }, { "name": "Spike", "clip": "Spike",
//             "speed": 1 } ], "transitions": [
//                 { "from": "Idle", "to": "Spike", "conditions": [ { "parameter": "Show", "value": true } ],
//                   "duration": 0.1 },
//                 { "from": "Spike", "to": "Idle", "conditions": [ { "parameter": "Show", "value": false } ],
//                   "exitTime": 1.0 }
//             ]
//         }
//     }
// Clip names are unique in a file; states, transitions and conditions must name what exists.
class AnimationAsset
{
public:
    AnimationAsset() = default;

    // sourceName names the file in messages. Bad JSON or a bad entry raises AssetFormatException
    // naming sourceName and the fault.
    static AnimationAsset Parse(std::string_view jsonText, const std::string& sourceName);
    static AnimationAsset FromJson(const JsonValue& object, const std::string& sourceName);
    // Reads and parses a file; a missing file raises AssetFormatException too.
    static AnimationAsset Load(const std::filesystem::path& path, const std::string& sourceName);

    const std::vector<std::shared_ptr<const AnimationClip>>& Clips() const { return m_Clips; }
    std::shared_ptr<const AnimationClip> FindClip(std::string_view name) const;
    // Null when the file has no "animator".
    const std::shared_ptr<const AnimatorController>& Controller() const { return m_Controller; }

private:
    std::vector<std::shared_ptr<const AnimationClip>> m_Clips;
    std::shared_ptr<const AnimatorController> m_Controller;
};

// Animation files by asset name ("Assets/Game/Animations/Walker.anim.json"), read once and shared.
// Templates name them from their Animation and Animator components and are instantiated at once, so a
// file not handed over yet (Add) is read from under the asset root in the call.
class AnimationAssets
{
public:
    // The folder that holds "Assets/"; the working directory until set.
    static void SetAssetRoot(std::filesystem::path root);
    static const std::filesystem::path& AssetRoot();
    // Hands over an already loaded file (the resource service's loader does).
    static void Add(const std::string& assetName, std::shared_ptr<const AnimationAsset> asset);
    // The cached file, else read now; raises AssetFormatException for an unsafe name, a missing or a
    // damaged file.
    static std::shared_ptr<const AnimationAsset> Get(const std::string& assetName);
    static void Clear();
};

} // namespace engine
