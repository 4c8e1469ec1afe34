/*
 * Stores values in a DataNodeComponent under dotted paths and checks typed reads, removal and bad
 * paths.
 */
#include "framework/core/GameFrameworkException.h"
#include "framework/datanode/DataNodeComponent.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
TEST(DataNodeComponentTest, DataLivesAtDottedPaths)
{
    framework::DataNodeComponent nodes;
    nodes.SetData("Player.Name", std::string("Lin"));
    nodes.SetData("Player.Level", 3);

    ASSERT_NE(nodes.GetData<std::string>("Player.Name"), nullptr);
    EXPECT_EQ(*nodes.GetData<std::string>("Player.Name"), "Lin");
    // The node holds an int, so a read as string gives null, not a conversion.
    EXPECT_EQ(nodes.GetData<std::string>("Player.Level"), nullptr);
    EXPECT_TRUE(nodes.HasNode("Player"));
    EXPECT_EQ(nodes.GetData("Player"), nullptr); // a node on the way holds nothing
    EXPECT_EQ(nodes.GetData("Player.Age"), nullptr);

    // Removing a node takes its children along.
    EXPECT_TRUE(nodes.RemoveNode("Player"));
    EXPECT_FALSE(nodes.HasNode("Player.Name"));
    EXPECT_FALSE(nodes.RemoveNode("Player"));
    // An empty path or segment throws, while an unknown path just gives null.
    EXPECT_THROW(nodes.SetData("Player..Name", 1), framework::GameFrameworkException);
    EXPECT_THROW(nodes.GetData(""), framework::GameFrameworkException);
}

} // namespace
