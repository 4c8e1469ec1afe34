/*
 * Turns the JSON text of an animation file into clips and an optional animator state machine, and
 * keeps the results in one cache by asset name. A request runs from AnimationAssets::Get through
 * Load, Parse and FromJson to ReadController; a cached name stops at the first step. Clips are
 * read ahead of the animator because its states are checked against them, and within the animator
 * the parameters and states come ahead of the transitions that refer to them.
 */
#include "engine/animation/AnimationAsset.h"

#include "engine/assets/AssetFields.h"
#include "engine/core/Files.h"

#include <algorithm>
#include <map>
#include <set>

namespace engine
{
namespace
{
// Linear search for the first clip with exactly this name, null when there is none. It reads
// through the pointers it passes, so the list must not hold a null one. The result shares
// ownership and stays valid after the asset is gone.
std::shared_ptr<const AnimationClip> ClipNamed(const std::vector<std::shared_ptr<const AnimationClip>>& clips,
                                               std::string_view name)
{
    for (const auto& clip : clips)
    {
        if (clip->name() == name)
        {
            return clip;
        }
    }
    return nullptr;
}

// Treats a missing member and a JSON null alike and returns null for both, so callers skip their
// loop; anything else that is not a list throws. The pointer leads into object and is good only
// while that lives unchanged.
const JsonValue* ListMember(const JsonValue& object, const char* key, const std::string& what)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
    {
        return nullptr;
    }
    if (!it->is_array())
    {
        throw JsonException(what + ": '" + key + "' must be a list.");
    }
    return &*it;
}

// In a controller that comes back, the names used by states, transitions, conditions and the
// default state have been checked against the lists they refer to. The first fault throws and the
// half-built controller is dropped.
std::shared_ptr<const AnimatorController>
ReadController(const JsonValue& object, const std::vector<std::shared_ptr<const AnimationClip>>& clips)
{
    CheckKnownFields(object, {"parameters", "defaultState", "states", "transitions"}, "The animator");
    auto controller = std::make_shared<AnimatorController>();
    // Copies the list of pointers, not the clips. It has to be in place before the states are
    // read, as FindClip searches it.
    controller->Clips = clips;
    std::set<std::string> names;
    if (const JsonValue* parameters = ListMember(object, "parameters", "The animator"))
    {
        for (const JsonValue& p : *parameters)
        {
            CheckKnownFields(p, {"name", "default"}, "An animator parameter");
            AnimatorParameter parameter;
            ReadMember(p, "name", parameter.Name);
            ReadMember(p, "default", parameter.DefaultValue);
            // insert reports false for a name already in the set, so one test covers both missing
            // and repeated names.
            if (parameter.Name.empty() || !names.insert(parameter.Name).second)
            {
                throw JsonException("Animator parameter names must be given and unique ('" + parameter.Name +
                                    "').");
            }
            controller->Parameters.push_back(std::move(parameter));
        }
    }
    // Parameters and states are named independently: a parameter 'Show' and a state 'Show' may
    // both exist.
    names.clear();
    if (const JsonValue* states = ListMember(object, "states", "The animator"))
    {
        for (const JsonValue& s : *states)
        {
            CheckKnownFields(s, {"name", "clip", "speed"}, "An animator state");
            AnimatorStateDefinition state;
            ReadMember(s, "name", state.Name);
            ReadMember(s, "clip", state.Clip);
            ReadMember(s, "speed", state.Speed);
            if (state.Name.empty() || !names.insert(state.Name).second)
            {
                throw JsonException("Animator state names must be given and unique ('" + state.Name + "').");
            }
            if (!state.Clip.empty() && controller->FindClip(state.Clip) == nullptr)
            {
                throw JsonException("Animator state '" + state.Name + "' plays clip '" + state.Clip +
                                    "', which the file does not hold.");
            }
            controller->States.push_back(std::move(state));
        }
    }
    // An empty default state stands for the first one, so there has to be a first one.
    if (controller->States.empty())
    {
        throw JsonException("The animator needs at least one state.");
    }
    ReadMember(object, "defaultState", controller->DefaultState);
    if (!controller->DefaultState.empty() && controller->FindState(controller->DefaultState) == nullptr)
    {
        throw JsonException("The animator's default state '" + controller->DefaultState +
                            "' is not one of its states.");
    }
    if (const JsonValue* transitions = ListMember(object, "transitions", "The animator"))
    {
        for (const JsonValue& t : *transitions)
        {
            CheckKnownFields(t, {"from", "to", "conditions", "exitTime", "duration"},
                             "An animator transition");
            AnimatorTransition transition;
            ReadMember(t, "from", transition.From);
            ReadMember(t, "to", transition.To);
            const std::string what =
                "Animator transition '" + transition.From + "' -> '" + transition.To + "'";
            // An end left empty fails here too, because no state was accepted with an empty name.
            if (controller->FindState(transition.From) == nullptr ||
                controller->FindState(transition.To) == nullptr)
            {
                throw JsonException(what + " names a state the animator does not have.");
            }
            // Kept optional so that 0 differs from not given: an 'exitTime' of 0 is enough to pass
            // the trigger check below without conditions, a missing or null one is not. Values
            // above 1 are accepted.
            if (const auto exit = t.find("exitTime"); exit != t.end() && !exit->is_null())
            {
                float value = 0.0f;
                ReadValue(*exit, value, "exitTime");
                if (value < 0.0f)
                {
                    throw JsonException(what + ": 'exitTime' must be at least 0.");
                }
                transition.ExitTime = value;
            }
            ReadMember(t, "duration", transition.Duration);
            if (transition.Duration < 0.0f)
            {
                throw JsonException(what + ": 'duration' must be at least 0.");
            }
            if (const JsonValue* conditions = ListMember(t, "conditions", what))
            {
                for (const JsonValue& c : *conditions)
                {
                    CheckKnownFields(c, {"parameter", "value"}, what + ", condition");
                    AnimatorCondition condition;
                    ReadMember(c, "parameter", condition.Parameter);
                    ReadMember(c, "value", condition.Value);
                    const bool known = std::any_of(
                        controller->Parameters.begin(), controller->Parameters.end(),
                        [&](const AnimatorParameter& p) { return p.Name == condition.Parameter; });
                    if (!known)
                    {
                        throw JsonException(what + " tests parameter '" + condition.Parameter +
                                            "', which the animator does not have.");
                    }
                    transition.Conditions.push_back(std::move(condition));
                }
            }
            if (transition.Conditions.empty() && !transition.ExitTime)
            {
                throw JsonException(
                    what + " has neither conditions nor an exit time, so it would be taken at once.");
            }
            controller->Transitions.push_back(std::move(transition));
        }
    }
    // Handed out as a pointer to const, so the checked names can not be changed through it.
    return controller;
}

// The state behind AnimationAssets. Cache holds no null values, as Add drops null and Get stores
// only what it has loaded.
struct Library
{
    std::filesystem::path Root = ".";
    std::map<std::string, std::shared_ptr<const AnimationAsset>, std::less<>> Cache;
};

// A local static is created at the first call, so a static initialiser in another source file
// finds it ready whatever the order.
Library& GetLibrary()
{
    static Library library;
    return library;
}
} // namespace

// The pointer leads into States, so adding or removing states can invalidate it.
const AnimatorStateDefinition* AnimatorController::FindState(std::string_view name) const
{
    for (const AnimatorStateDefinition& state : States)
    {
        if (state.Name == name)
        {
            return &state;
        }
    }
    return nullptr;
}

std::shared_ptr<const AnimationClip> AnimatorController::FindClip(std::string_view name) const
{
    return ClipNamed(Clips, name);
}

std::shared_ptr<const AnimationClip> AnimationAsset::FindClip(std::string_view name) const
{
    return ClipNamed(m_Clips, name);
}

AnimationAsset AnimationAsset::FromJson(const JsonValue& object, const std::string& sourceName)
{
    try
    {
        CheckKnownFields(object, {"clips", "animator"}, "An animation file");
        AnimationAsset asset;
        if (const JsonValue* clips = ListMember(object, "clips", "An animation file"))
        {
            for (const JsonValue& c : *clips)
            {
                auto clip = std::make_shared<AnimationClip>(AnimationClip::FromJson(c));
                // Searches the clips read so far. States find clips by name and take the first
                // match, so a second clip of that name could never be reached.
                if (asset.FindClip(clip->name()) != nullptr)
                {
                    throw JsonException("Clip '" + clip->name() + "' is given twice.");
                }
                asset.m_Clips.push_back(std::move(clip));
            }
        }
        if (const auto animator = object.find("animator"); animator != object.end() && !animator->is_null())
        {
            asset.m_Controller = ReadController(*animator, asset.m_Clips);
        }
        return asset;
    }
    catch (const AssetFormatException&)
    {
        // Already the promised type, so it goes on unchanged; the handler below would put the file
        // prefix in front of its message.
        throw;
    }
    catch (const std::exception& e)
    {
        // A repeated clip gives, for example: Animation file 'Walker': Clip 'Spike' is given
        // twice.
        throw AssetFormatException("Animation file '" + sourceName + "': " + e.what());
    }
}

AnimationAsset AnimationAsset::Parse(std::string_view jsonText, const std::string& sourceName)
{
    JsonValue object;
    // Covers the parser alone. FromJson adds the file name to its own faults, so it is called
    // outside this block.
    try
    {
        object = ParseJson(jsonText);
    }
    catch (const std::exception& e)
    {
        throw AssetFormatException("Animation file '" + sourceName + "': " + e.what());
    }
    return FromJson(object, sourceName);
}

AnimationAsset AnimationAsset::Load(const std::filesystem::path& path, const std::string& sourceName)
{
    std::optional<std::string> text = ReadFileText(path);
    if (!text)
    {
        throw AssetFormatException("Animation file '" + sourceName + "' can not be read from '" +
                                   path.string() + "'.");
    }
    return Parse(*text, sourceName);
}

void AnimationAssets::SetAssetRoot(std::filesystem::path root)
{
    // Leaves the cache as it is: names already loaded keep their content, and only later reads use
    // the new root.
    GetLibrary().Root = std::move(root);
}

const std::filesystem::path& AnimationAssets::AssetRoot()
{
    return GetLibrary().Root;
}

void AnimationAssets::Add(const std::string& assetName, std::shared_ptr<const AnimationAsset> asset)
{
    // Dropping null here is what lets Get return a cache hit without testing it. A known name is
    // replaced, while holders of the old asset keep that one.
    if (asset)
    {
        GetLibrary().Cache[assetName] = std::move(asset);
    }
}

std::shared_ptr<const AnimationAsset> AnimationAssets::Get(const std::string& assetName)
{
    Library& library = GetLibrary();
    if (const auto it = library.Cache.find(assetName); it != library.Cache.end())
    {
        return it->second;
    }
    // Only a name about to become a file path is checked; one handed over through Add was answered
    // above.
    if (!IsSafeAssetPath(assetName))
    {
        throw AssetFormatException("Animation file name '" + assetName +
                                   "' is not a path inside the assets folder.");
    }
    // With root 'data', the name 'Assets/a.anim.json' is read from 'data/Assets/a.anim.json'. A
    // failed load throws before the cache is written, so the next call tries again.
    auto asset =
        std::make_shared<const AnimationAsset>(AnimationAsset::Load(library.Root / assetName, assetName));
    library.Cache[assetName] = asset;
    return asset;
}

void AnimationAssets::Clear()
{
    // Drops the cache's share only: assets still held elsewhere live on, the root stays, and the
    // next Get of a name reads its file again.
    GetLibrary().Cache.clear();
}

} // namespace engine
