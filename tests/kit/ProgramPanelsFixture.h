#pragma once
// Every panel of both programs, made as the programs make them: tapdeck's by createPanels,
// clickdeck's mouse panel on the same setting.ini, with a recording platform and recorded
// message boxes (PanelFixture).

#include "PanelFixture.h"

#include "clickdeck/Kmouse.h"
#include "shell/Panels.h"

#include <memory>

namespace dwell::test {

class ProgramPanelsFixture : public PanelFixture<> {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        panels = createPanels(platform, messages, path);
        mouse = std::make_unique<TFormMouse>(context());
    }
    void TearDown() override
    {
        mouse.reset();
        panels.reset();
    }

    std::unique_ptr<Panels> panels;
    std::unique_ptr<TFormMouse> mouse;
};

}  // namespace dwell::test
