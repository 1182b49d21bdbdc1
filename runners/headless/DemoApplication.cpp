// The engine's demo application: what `nightvane --demo` runs, and the stand-in while no
// game is linked in. A
// coloured layer with a row of sprites and one button-like sprite, "Button_demo", that
// changes colour on each tap; the back key hides a panel layer. It keeps the runners and
// their tests working on the engine alone.
#include "DemoApplication.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace nv::demo {

// The classes have names of their own (not an anonymous namespace) so that dumps show
// them plainly.

// A white square with a dark border, generated so the demo needs no content files.
static Texture* demoTexture() {
    const std::string key = "demo/tile";
    if (Texture* t = TextureCache::getInstance().getTextureForKey(key)) return t;
    Image img;
    img.width = img.height = 32;
    img.rgba.assign(32 * 32 * 4, 255);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (x < 3 || y < 3 || x > 28 || y > 28)
                for (int c = 0; c < 3; ++c) img.rgba[size_t((y * 32 + x) * 4 + c)] = 40;
    Texture* t = Texture::createWithImage(std::move(img), key);
    TextureCache::getInstance().addTexture(key, t);
    return t;
}

class DemoPanel : public Layer {
public:
    static DemoPanel* create() {
        auto* p = new DemoPanel();
        if (!p->init()) {
            p->release();
            return nullptr;
        }
        p->autorelease();
        return p;
    }
    bool init() override {
        if (!Layer::init()) return false;
        Sprite* frame = Sprite::createWithTexture(demoTexture());
        frame->setScale(6.0f);
        frame->setColor({90, 60, 140});
        frame->setPosition(360, 900);
        frame->setName("Sprite_panel");
        addChild(frame);
        return true;
    }
};

class DemoLayer : public Layer {
public:
    static DemoLayer* create() {
        auto* l = new DemoLayer();
        if (!l->init()) {
            l->release();
            return nullptr;
        }
        l->autorelease();
        return l;
    }

    bool init() override {
        if (!Layer::init()) return false;
        addChild(LayerColor::create({20, 30, 50, 255}), -1);
        for (int i = 0; i < 20; ++i) {
            Sprite* s = Sprite::createWithTexture(demoTexture());
            s->setPosition(40.0f + 34.0f * float(i), 200);
            s->setColor({uint8_t(60 + i * 9), 160, uint8_t(220 - i * 8)});
            addChild(s);
        }
        button_ = Sprite::createWithTexture(demoTexture());
        button_->setName("Button_demo");
        button_->setScale(4.0f);
        button_->setPosition(360, 500);
        button_->setColor(kColors[0]);
        addChild(button_);

        auto* touch = EventListenerTouchOneByOne::create();
        touch->setSwallowTouches(true);
        touch->onTouchBegan = [this](Touch* t, Event*) {
            return button_->hitTest(t->getLocation());
        };
        touch->onTouchEnded = [this](Touch*, Event*) {
            taps_ = (taps_ + 1) % 3;
            button_->setColor(kColors[taps_]);
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            touch, button_);

        panel_ = DemoPanel::create();
        addChild(panel_, 10);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this](KeyCode key, Event*) {
            if (key == KeyCode::KEY_BACK) panel_->setVisible(!panel_->isVisible());
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                              this);
        return true;
    }

private:
    static constexpr Color3B kColors[3] = {{220, 60, 60}, {60, 200, 90}, {70, 110, 230}};
    Sprite* button_ = nullptr;
    Layer* panel_ = nullptr;
    int taps_ = 0;
};

class DemoApplication : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        if (GLView* view = director->getOpenGLView())
            view->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
        director->setAnimationInterval(1.0 / 60.0);
        Scene* scene = Scene::create();
        scene->addChild(DemoLayer::create());
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { Director::getInstance()->startAnimation(); }
};

Application* createDemoApplication() {
    return new DemoApplication();
}

}  // namespace nv::demo
