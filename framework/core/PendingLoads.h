#pragma once

#include "engine/assets/Template.h"
#include "framework/core/FrameworkEntry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace framework
{

// Opens and shows that wait for their template. Each finishes in a later update than the one that
// asked for it, so an answer that arrives in the asking update only marks the request ready.

template <class T> T* FindPending(std::vector<T>& pending, int T::*key, int id)
{
    for (T& request : pending)
    {
        if (request.*key == id)
        {
            return &request;
        }
    }
    return nullptr;
}

template <class T> const T* FindPending(const std::vector<T>& pending, int T::*key, int id)
{
    for (const T& request : pending)
    {
        if (request.*key == id)
        {
            return &request;
        }
    }
    return nullptr;
}

// Takes the template's answer (the template, or an error) for the request with this id. Returns the
// request, out of the list, when it may finish now; nothing when it was dropped meanwhile or must wait
// for the next update.
template <class T>
std::optional<T> TakeAnswered(std::vector<T>& pending, int T::*key, int id,
                              std::shared_ptr<const engine::Template> source, float duration,
                              const std::string* error)
{
    T* request = FindPending(pending, key, id);
    if (request == nullptr)
    {
        return std::nullopt;
    }
    if (error == nullptr)
    {
        request->Template = std::move(source);
        request->Duration = duration;
    }
    if (request->RequestedFrame >= FrameworkEntry::FrameCount())
    {
        request->Ready = true;
        if (error != nullptr)
        {
            request->Error = *error;
        }
        return std::nullopt;
    }
    T taken = std::move(*request);
    pending.erase(pending.begin() + (request - pending.data()));
    return taken;
}

// The first request that became ready in an earlier update, out of the list; nothing when none is due.
// Callers take them one at a time, since finishing one may add or drop others.
template <class T> std::optional<T> TakeDue(std::vector<T>& pending)
{
    const int frame = FrameworkEntry::FrameCount();
    for (auto it = pending.begin(); it != pending.end(); ++it)
    {
        if (it->Ready && it->RequestedFrame < frame)
        {
            T due = std::move(*it);
            pending.erase(it);
            return due;
        }
    }
    return std::nullopt;
}

} // namespace framework
