// A scene with one component: at start it stores "probe_saved" and saves, then stores
// "probe_unsaved" without saving, so a test can see which writes survive a kill and a quit.

#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/store/PreferenceStore.h"

namespace {

class PrefWriter : public engine::ComponentT<PrefWriter> {
public:
    void Start() override {
        engine::Prefs::SetInt("probe_saved", engine::Prefs::GetInt("probe_saved") + 1);
        engine::Prefs::Save();
        engine::Prefs::SetInt("probe_unsaved", 1);
    }
};

}  // namespace

int main(int argc, char** argv) {
    return engine::RunApp(argc, argv, [](engine::AppContext& ctx) {
        ctx.engine.RegisterScene("Probe", [] { engine::SceneObject::Create("writer")->AddComponent<PrefWriter>(); });
    });
}
