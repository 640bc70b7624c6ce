// What a component is called: with the block-design tool enabled, each kind
// reads back as itself from its name ("<kind> Component"), a value outside
// the kinds names none; without it, every kind is a "Kiltora Core". A
// core made by a tool is called as a component of the tool's kind.
#include "imodel/model/ImodelFeatures.h"

#include "OptionsScope.h"

#include <foundation/Def.h>
#include <vy/IComponent.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = VyIfaces::IComponent::VyModuleType;

constexpr const char* kSuffix = " Component";

}  // namespace

TEST(ImodelGetCoreString, EachKindReadsBackFromItsNameWhileTheBlockDesignToolIsEnabled)
{
    OptionsScope options("IDE_VEYRUN_ENABLED = 1\n");
    for (int value = -3; value <= VyIfaces::IComponent::NoCore + 3; ++value) {
        const Kind kind = static_cast<Kind>(value);
        EXPECT_EQ(ImodelGetCoreString(false, kind), "Component") << value;
        const std::string named = ImodelGetCoreString(true, kind);
        const bool isKind = value >= 0 && value <= VyIfaces::IComponent::NoCore;
        if (!isKind) {
            EXPECT_EQ(named, "Component") << value;
            continue;
        }
        ASSERT_GT(named.size(), std::string(kSuffix).size()) << value;
        ASSERT_EQ(named.substr(named.size() - std::string(kSuffix).size()), kSuffix) << named;
        Kind read = VyIfaces::IComponent::NoCore;
        ASSERT_TRUE(VyIfaces::FindModuleType(named.substr(0, named.size() - std::string(kSuffix).size()), read))
            << named;
        EXPECT_EQ(read, kind) << named;
    }
    // The tools' cores: the core configurator's are Dremmet components.
    for (int tool = 0; tool < 23; ++tool) {
        const auto kind = tool == ideARM ? VyIfaces::IComponent::Dremmet : VyIfaces::IComponent::Veyrun;
        EXPECT_EQ(ImodelGetCoreString(true, static_cast<ImodelFunctionType>(tool)), ImodelGetCoreString(true, kind));
        EXPECT_EQ(ImodelGetCoreString(false, static_cast<ImodelFunctionType>(tool)), "Component");
    }
}

TEST(ImodelGetCoreString, WithoutTheBlockDesignToolEveryKindIsAKiltoraCore)
{
    for (const char* setting : {"IDE_VEYRUN_ENABLED = 0\n", ""}) {
        OptionsScope options(setting);
        for (int value = -1; value <= VyIfaces::IComponent::NoCore + 1; ++value)
            for (bool withKind : {false, true})
                EXPECT_EQ(ImodelGetCoreString(withKind, static_cast<Kind>(value)), "Kiltora Core") << setting;
        EXPECT_EQ(ImodelGetCoreString(true, ideARM), "Kiltora Core");
    }
}
