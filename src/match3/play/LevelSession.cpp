/*
 * Builds one playable level out of a scene, a display, a presenter, prop buttons and an end of
 * game, joins them through ports and pointers, and takes them apart again. Open makes and wires
 * everything, but the board exists only once the scene has run. The caller therefore polls
 * Started, whose first true answer hands the tile positions to the presenter and display and lays
 * the covers and background. Restart reuses all of it for the same level. Close detaches the scene
 * from the other parts before destroying it.
 */
#include "match3/play/LevelSession.h"

#include "framework/ResourceManager.h"
#include "match3/data/GameContext.h"
#include "match3/data/GameData.h"
#include "match3/panels/GetPropView.h"
#include "match3/play/BoardFrame.h"
#include "match3/play/GamePools.h"
#include "match3/play/PropGuide.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/sys/Log.h"
#include "platform/ui/UiDump.h"

namespace game {

namespace {

// The guide state when the screens give none: the level guide is done; the prop guide is PropGuide's own.
class PropGuideOnly final : public GuideManagerPort {
public:
    bool levelGuideComplete() const override { return true; }
    bool GameViewPropGuideActive() const override { return PropGuide::GameViewPropGuideActive(); }
};

// The guide has no state, so one static instance can serve every session that brings no guide of
// its own, and the scene's port may keep its address.
GuideManagerPort& DefaultGuide() {
    static PropGuideOnly guide;
    return guide;
}

} // namespace

LevelSession::~LevelSession() {
    Close();
}

// Closes the earlier level before the lookup, so a failed Open leaves no level running and has
// created no objects; `error` is written only on that path.
bool LevelSession::Open(const LevelSessionOptions& options, std::string& error) {
    Close();
    m_game = options.game ? options.game : &GameContext::Current();
    auto level = m_game->data.GetLevelDataOnLine(options.levelNumber);
    if (!level) {
        error = "no level " + std::to_string(options.levelNumber) + " in the level table";
        return false;
    }
    m_level = std::move(*level);
    plat::RandomSource& random = options.random ? *options.random : plat::Random::Shared().Stream("board");

    // The camera outlives a Close, so a level opened again in the same frame finds one.
    if (!m_camera && !plat::Camera::main()) {
        auto* cameraObject = plat::GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        // Ten units from the plane z = 0, the same depth PropButtons::WorldPosition uses when it
        // turns a button's pixels into board units.
        cameraObject->transform()->SetPosition({0.0f, 0.0f, -10.0f});
        cameraObject->AddComponent<plat::Camera>();
        m_camera = cameraObject;
    }

    plat::GameObject* uiNode = options.screen ? options.screen->GetGameObject("gameUI") : nullptr;
    // Remembered for Close: the node belongs to the screen, so in that case only the GameUi
    // component may be removed from it.
    m_uiOnScreen = uiNode != nullptr;
    auto* uiObject = uiNode ? uiNode : plat::GameObject::Create("GameUi");
    m_ui = uiObject->AddComponent<GameUi>();
    m_ui->isReward = options.isReward;
    if (uiNode) {
        if (const auto* binder = uiNode->GetComponent<PrefabBinder>())
            m_ui->Bind(*binder);
        else
            plat::Log::Error("LevelSession: the screen's gameUI node has no PrefabBinder");
    }
    m_ui->ShowLevel(m_level);

    // The positions are empty because the scene has not laid its tiles yet. Until AfterStart
    // supplies them CellAt answers -1, and effects placed by position leave no burst.
    m_presenter = std::make_unique<PlayPresenter>(m_ui.Get(), std::vector<plat::Vector3>{});
    m_end = std::make_unique<LevelEnd>(m_level, options.isReward, options.ports, *m_game);

    auto* sceneObject = plat::GameObject::Create("GameScene");
    m_scene = sceneObject->AddComponent<GameScene>();
    m_scene->flowFlags = &m_game->flags;
    m_scene->Setup(m_level, m_game->data.gameConfiguration, options.isReward, random);
    // The presenter that pointed at the earlier board objects was replaced above, so they can be
    // freed here.
    m_objects.reset();
    if (options.boardObjects) {
        // On the level screen the pools are the holder made from its template, at the world origin.
        GamePools* pools = nullptr;
        if (options.screen) {
            RegisterBoardComponents();
            if (auto* holder = ResourceManager::instance().InstantiateGameObject(GamePools::kResId)) {
                holder->transform()->SetPosition({0.0f, 0.0f, 0.0f});
                pools = holder->GetComponent<GamePools>();
                if (!pools) {
                    plat::Log::Error("LevelSession: the pools template has no GamePools; pools made in code");
                    plat::Destroy(holder);
                }
            }
        }
        // The holder made from the template is an object of its own, so Close needs this reference
        // to destroy it; it is null when the pools are made in code.
        m_poolHolder = pools ? pools->gameObject() : nullptr;
        m_objects = pools ? std::make_unique<BoardObjects>(pools)
                          : std::make_unique<BoardObjects>(m_scene->transform(), options.templates);
        m_presenter->SetObjects(m_objects.get());
        // The presenter lives on after Close while the scene does not, so the board source
        // captures a checked reference and gives null once the scene is gone.
        const plat::Ref<GameScene> scene(m_scene.Get());
        m_presenter->SetBoardSource([scene]() -> const Board* { return scene ? &scene->Core().GetBoard() : nullptr; });
    }
    // Attached after the objects and the board source are set, so the scene's first call already
    // finds them.
    m_scene->SetPresenter(m_presenter.get());
    if (options.panels) {
        m_presenter->SetPanels(true);
        m_props.openGetPropPanel = [](PropType type) { GetPropView::CreateView(type); };
    }
    m_scene->ports.goalUi = m_ui.Get();
    // Set before the buttons are made, so their first drawing shows the amounts of this session's
    // game, which need not be the current one.
    m_props.SetGameData(&m_game->data);
    m_scene->ports.propButtons = &m_props;
    if (options.screen)
        if (plat::GameObject* buttons = options.screen->GetGameObject("BoosterButtons"))
            m_props.CreateButtons(buttons->transform(), *m_scene);
    m_scene->ports.endGame = m_end.get();
    m_scene->ports.guide = options.guide ? options.guide : &DefaultGuide();
    m_scene->RegisterEndOfLevelEvents();
    m_backgroundBuilt = false;
    m_backgroundSprites = options.backgroundSprites;
    return true;
}

// Const to its callers, yet the first true answer runs AfterStart. If nobody asks after the first
// board is built, the cell positions, covers and background are never put in place.
bool LevelSession::Started() const {
    auto* s = m_scene.Get();
    if (!s || !s->Core().GameStarted()) return false;
    // The background follows the first board (the scene has no hook of its own for it).
    if (!m_backgroundBuilt) const_cast<LevelSession*>(this)->AfterStart();
    return true;
}

void LevelSession::AfterStart() {
    // The flag goes first, so a Started call made during these steps cannot run them a second
    // time.
    m_backgroundBuilt = true;
    m_presenter->SetCellPositions(m_scene->tilePositions());
    m_ui->SetCellPositions(m_scene->tilePositions());
    if (m_objects) m_objects->LayCovers(m_scene->Core().GetBoard(), m_scene->tilePositions());
    if (m_backgroundSprites) CreateBackground(m_scene->transform(), m_level, m_scene->tilePositions());
}

// Walks the scene's direct children and skips inactive ones. A background node gives one counted
// line, such as "BackgroundTiles 64 sprites", props and collect blocks are dumped, and other
// children are passed over. Effects and bursts come from the board objects instead.
std::string LevelSession::ObjectsText() const {
    std::string out;
    auto* s = m_scene.Get();
    if (!s) return out;
    plat::Transform* root = s->transform();
    for (int i = 0; i < root->childCount(); ++i) {
        plat::GameObject* child = root->GetChild(i)->gameObject();
        if (!child->activeInHierarchy()) continue;
        const std::string& name = child->name();
        if (name == "BackgroundTiles" || name == "BackgroundFrames")
            out += name + " " + std::to_string(child->transform()->childCount()) + " sprites\n";
        else if (child->GetComponent<Prop>() || name == "CollectBlock")
            out += plat::UiDump::Dump(child);
    }
    if (m_objects) {
        for (plat::GameObject* o : m_objects->EffectObjects()) out += plat::UiDump::Dump(o);
        for (plat::GameObject* o : m_objects->BurstObjects()) out += plat::UiDump::Dump(o);
    }
    return out;
}

// AfterStart runs once per Open, so the first start's positions and background stay in use and the
// covers have to be laid again here.
void LevelSession::Restart() {
    auto* s = m_scene.Get();
    if (!s) return;
    m_ui->ShowLevel(m_level);
    // Every object of the old board goes back to its pool before the new board takes them out again.
    if (m_objects) m_objects->ResetPools();
    s->RestartGame();
    if (m_objects) m_objects->LayCovers(s->Core().GetBoard(), s->tilePositions());
}

// Can be called repeatedly, since the references are cleared and a second call finds nothing to
// destroy. The presenter, board objects and level end stay until the next Open or the destructor,
// so their getters still answer while scene() and ui() return null.
void LevelSession::Close() {
    if (auto* s = m_scene.Get()) {
        // The scene runs until the end of the frame; its motions must not reach the presenter, display or end
        // of game that this session frees or replaces before then.
        s->SetPresenter(nullptr);
        s->ports = {};
        s->UnregisterEndOfLevelEvents();
        plat::Destroy(s->gameObject());
    }
    m_props.DestroyButtons();
    if (auto* holder = m_poolHolder.Get()) plat::Destroy(holder);
    m_poolHolder = nullptr;
    if (auto* u = m_ui.Get()) {
        if (m_uiOnScreen)
            plat::Destroy(u);
        else
            plat::Destroy(u->gameObject());
    }
    m_scene = nullptr;
    m_ui = nullptr;
}

} // namespace game
