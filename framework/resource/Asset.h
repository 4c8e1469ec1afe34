#pragma once

#include <string>

namespace framework
{

// A loaded asset, shared between everyone who asked for it and the resource cache.
class Asset
{
public:
    explicit Asset(std::string name) : m_Name(std::move(name)) {}
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;
    virtual ~Asset();

    const std::string& Name() const { return m_Name; }

private:
    std::string m_Name;
};

// The whole file as text (UTF-8, unchanged).
class TextAsset : public Asset
{
public:
    TextAsset(std::string name, std::string text) : Asset(std::move(name)), m_Text(std::move(text)) {}

    const std::string& Text() const { return m_Text; }

private:
    std::string m_Text;
};

} // namespace framework
