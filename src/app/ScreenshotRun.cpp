// The screenshot run: an offscreen context, the renderer and the interface layer drawing the
// session's last frame, and the PNG file.
#include "app/ScreenshotRun.h"

#include "app/GameSession.h"
#include "app/OutputFile.h"
#include "platform/core/NumberText.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/store/SavePath.h"
#include "platform/overlay/UiLayer.h"

// Plays a session without a window and saves its last frame as a PNG. runScreenshot validates the
// size, hangs a drawing callback on the run options and returns what runHeadless returns. The
// callback creates the context first, draws the world, lays the interface over it and then reads
// the pixels.
bool parsePictureSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    // A view lets both halves be parsed without copying; a second x lands in the height half.
    const std::string_view t = text;
    return parseWhole(t.substr(0, x), width) && parseWhole(t.substr(x + 1), height) && width >= 1 && height >= 1 && width <= 8192 &&
           height <= 8192;
}

int runScreenshot(RunOptions o, const std::string& png, const std::string& size, std::ostream& out, std::ostream& err) {
    int width = 0, height = 0;
    if (!parsePictureSize(size, width, height)) {
        err << "--size " << size << ": give WIDTHxHEIGHT, each side 1 to 8192 (1280x720)\n";
        return 2;
    }
    // The picture never lands on the save, its log, its lock or the settings, nor through a
    // link or on a FIFO: told now, before the run, not after it.
    const std::filesystem::path save = o.save.empty() ? defaultSavePath() : std::filesystem::path(o.save);
    if (const auto problem = outputFileProblem(png, save)) {
        err << "--screenshot " << png << ": " << *problem << "; give a new file such as shot.png\n";
        return 2;
    }
    o.headless = true;
    o.atEnd = [&](GameSession& session, std::ostream& e) {
        std::string error;
        const auto context = OffscreenContext::create(width, height, error);
        if (!context) {
            e << "No picture: " << error << "\n";
            return false;
        }
        Renderer renderer;
        if (!renderer.init(error)) {
            e << "No picture: " << error << "\n";
            return false;
        }
        renderer.afterStep(session.engine());
        renderer.draw(session.engine(), width, height);
        UiLayer ui;
        if (ui.init(error))
            ui.draw(session.engine(), width, height, renderer.mapTexture());
        else
            e << "The interface is not drawn: " << error << "\n";
        if (const auto problem = outputFileProblem(png, save)) {
            e << png << ": " << *problem << "; the picture was not written\n";
            return false;
        }
        if (!writePng(png, context->read(), error)) {
            e << error << "\n";
            return false;
        }
        out << "screenshot: " << png << " (" << width << "x" << height << ", " << context->rendererName() << ")\n";
        return true;
    };
    return runHeadless(o, out, err);
}
