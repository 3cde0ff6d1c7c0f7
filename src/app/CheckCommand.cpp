#include "app/CheckCommand.h"

#include <ostream>

#include "platform/content/ContentCheck.h"
#include "platform/content/ContentLibrary.h"
#include "platform/loop/Engine.h"
#include "platform/store/Prefs.h"

namespace app {

int CheckCommand::Run(const CommandLine::Options& options, std::ostream& out, std::ostream& err) {
    auto prefs = platform::Prefs::InMemory();
    platform::Prefs::SetCurrent(prefs.get());
    platform::ContentLibrary content(options.contentDir);
    platform::ContentCheck check(&content);
    {
        // Building templates and scenes needs an engine; nothing of it runs a frame.
        platform::Engine engine(platform::EngineConfig{true, 1.0 / 60.0, options.seed});
        platform::ContentLibrary::SetCurrent(&content);
        content.Load(check);
        content.Verify(check);
        engine.Shutdown();
    }
    platform::ContentLibrary::SetCurrent(nullptr);
    platform::Prefs::SetCurrent(nullptr);

    for (const auto& problem : check.problems()) out << problem.Text() << '\n';
    if (!check.ok()) {
        err << "strondel check: " << check.problems().size()
            << (check.problems().size() == 1 ? " problem" : " problems") << " in " << options.contentDir << '\n';
        return 2;
    }
    out << "strondel check: " << content.assets().size() << " data assets, " << content.templates().size()
        << " templates, " << content.ScenePaths().size() << " scenes: no problems\n";
    return 0;
}

}  // namespace app
