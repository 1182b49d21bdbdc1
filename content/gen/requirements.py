"""What the game looks up in each scene file: the nodes (by name, as a '/'-joined path of
nested lookups, with the kind the game casts them to), the animations it plays and the
frame events it waits for. The build checks every generated file against this table, so
a screen module cannot drop a name the game needs."""

import csb

ANY = None


def _req(nodes=(), anims=(), events=()):
    return {"nodes": dict(nodes), "anims": list(anims), "events": list(events)}


def _panel_buttons(n, **more):
    d = {"Panel_bg": ANY}
    d.update({f"Button_{i}": "button" for i in range(n)})
    d.update(more)
    return d


def table():
    t = {}
    t["Scene_Logo.csb"] = _req()
    main = {"Button_0": "button", "Button_4": "button", "Node_title": ANY,
            "Node_title/Button_1": "button", "ProjectNode_Role": ANY,
            "Button_0/AtlasLabel_lv": "atlas", "Button_4/LoadingBar_zuan": "loadingbar",
            "Button_4/AtlasLabel_zuan": "atlas"}
    for b in (1, 2, 3):
        main[f"Button_T_{b}"] = "button"
        main[f"Button_T_{b}/AtlasLabel_num"] = "atlas"
        main[f"Node_Task_{b}"] = ANY
    t["Scene_UI_Main.csb"] = _req(main)
    t["Node_Act_main.csb"] = _req(anims=["animation0", "animation1"])
    for i in range(17):
        t[f"res/ui_task/Node_task_{i}.csb"] = _req({"AtlasLabel_num": "atlas"})
    t["res/Node_Act_Zuan_Add.csb"] = _req()
    t["Node_Touch_Theme_0.csb"] = _req()
    t["Node_Effect_Reward_Mode.csb"] = _req()
    t["Node_Exp_AdsLoadFail.csb"] = _req()
    t["Node_Effect_Level_Start.csb"] = _req({"AtlasLabel_lv": "atlas"})
    t["res/roles/Node_player_hurt.csb"] = _req()
    t["Scene_AD_Loading.csb"] = _req()
    t["Scene_UI_Killer.csb"] = _req({"AtlasLabel_enemy_num": "atlas", "AtlasLabel_Lv": "atlas",
                                     "Panel_min_map": ANY, "Panel_min_map/Sprite_hero": ANY,
                                     "Panel_min_map/ProjectNode_m": ANY,
                                     "Sprite_life_track/LoadingBar_life": "loadingbar"})
    t["Node_min_map_ani.csb"] = _req()
    for k in (0, 1):
        t[f"res/Node_Add_Num_{k}.csb"] = _req({"AtlasLabel_add_score": "atlas"})
    for d in range(8):
        t[f"res/path_dir/Node_Dir_{d}.csb"] = _req()
        t[f"res/path_dir/Node_Dir_End_{d}.csb"] = _req()
    for r in range(20):
        t[f"res/roles/Node_Player_{r}.csb"] = _req(anims=["animation0", "animation1",
                                                          "animation2"])
    enemy = _req({"Node_Body": ANY, "Node_light": ANY},
                 anims=[f"animation{i}" for i in range(6)])
    for k in range(7):
        t[f"res/roles/Node_Enemy_{k}.csb"] = enemy
    t["res/roles/Node_Enemy_Reward.csb"] = enemy
    four = [f"animation{i}" for i in range(4)]
    t["res/roles/Node_Door_0.csb"] = _req(anims=four)
    t["res/roles/Node_Zuan_0.csb"] = _req(anims=four)
    for i in range(3):
        t[f"Layer_Teach_ID_{i}.csb"] = _req({"Panel_bg": ANY, "Sprite_sencil": "sprite",
                                             "Node_Click": ANY})
    t["Scene_UI_Win.csb"] = _req(_panel_buttons(2, AtlasLabel_lv="atlas",
                                                AtlasLabel_zuan="atlas"),
                                 anims=["animation0", "animation1"])
    t["Scene_UI_WinPreGift.csb"] = _req(_panel_buttons(2), anims=["animation0", "animation1"])
    t["Scene_UI_ContinueLive.csb"] = _req(_panel_buttons(2))
    roles = _panel_buttons(5, ScrollView_roles="scrollview", ScrollView_sole="scrollview")
    roles["Button_3/AtlasLabel_num"] = "atlas"
    roles["Button_4/AtlasLabel_num"] = "atlas"
    for i in range(10):
        roles[f"ScrollView_roles/Button_{i}"] = "button"
        roles[f"ScrollView_sole/Button_{i}"] = "button"
    for i in range(6, 10):
        roles[f"ScrollView_sole/Button_{i}/AtlasLabel_ad_count"] = "atlas"
    t["Scene_UI_Roles.csb"] = _req(roles)
    days = {"Panel_bg": ANY, "Button_Close": "button", "Button_Lingqu": "button",
            "Button_Lingqu_x2": "button", "Node_get": ANY,
            "Node_get/ProjectNode_eff_open": ANY, "Node_get/ProjectNode_eff_cur": ANY}
    for d in range(1, 8):
        days[f"Button_{d}"] = "button"
        days[f"Button_{d}/Image_good"] = ANY
        days[f"Node_get/yilingqu_{d}"] = ANY
    t["Scene_7Days.csb"] = _req(days)
    t["res/ui7Days/Node_7Days_eff_cur.csb"] = _req()
    t["res/ui7Days/Node_7Days_eff_lingqu.csb"] = _req(events=["particeopen"])
    online = {"Panel_bg": ANY, "Button_0": "button", "LoadingBar_line": "loadingbar"}
    for i in range(1, 7):
        online[f"Node_{i}"] = ANY
        online[f"Node_{i}/Button"] = "button"
        online[f"Node_{i}/Sprite_Lock"] = ANY
        online[f"Node_{i}/Sprite_get"] = ANY
        online[f"Node_{i}/AtlasLabel_time"] = "atlas"
    t["Scene_UI_Online.csb"] = _req(online)
    t["Scene_UI_Set.csb"] = _req(_panel_buttons(5))
    rate = _panel_buttons(6, Sprite_Title=ANY, Node_Thank=ANY, ProjectNode_click=ANY)
    rate["Node_Thank/Button_6"] = "button"
    rate["Node_Thank/Button_7"] = "button"
    for i in range(1, 6):
        rate[f"Button_{i}/Sprite_on"] = ANY
    t["Scene_UI_RateUs.csb"] = _req(rate)
    t["Node_Click.csb"] = _req()
    return t


# Pictures and particle files the game opens by name (not through a scene file).
NAMED_FILES = [
    "res/build_box.png", "res/gamerun/minmap/p_enemy.png", "res/gamerun/minmap/walls.png",
    "res/Upgrade/stand0.png", "res/Upgrade/stand1.png", "res/Upgrade/stand2.png",
    "res/Upgrade/bt_page_0_on.png", "res/Upgrade/bt_page_0_off.png",
    "res/Upgrade/bt_page_1_on.png", "res/Upgrade/bt_page_1_off.png",
    "res/setting/sound_on.png", "res/setting/sound_off.png", "res/setting/music_on.png",
    "res/setting/music_off.png", "res/setting/shock_on.png", "res/setting/shock_off.png",
    "res/ui7Days/linquwancheng.plist", "map/tiles.png", "map/tiles.tsx",
] + [f"map/tiles_{k}.{ext}" for k in range(1, 11) for ext in ("png", "tsx")]


def check(scenes, exists):
    problems = []
    for path, req in table().items():
        doc = scenes.get(path)
        if doc is None:
            problems.append(f"{path}: the game loads it but it was not generated")
            continue
        for npath, kind in req["nodes"].items():
            n = csb.find_path(doc, npath)
            if n is None:
                problems.append(f"{path}: node {npath} missing")
            elif kind is not None and n.get("type") != kind:
                problems.append(f"{path}: node {npath} is a {n.get('type')}, not a {kind}")
        tl = doc.get("timeline", {})
        names = {a["name"] for a in tl.get("animations", [])}
        for a in req["anims"]:
            if a not in names:
                problems.append(f"{path}: animation {a} missing")
        events = {e["name"] for e in tl.get("events", [])}
        for e in req["events"]:
            if e not in events:
                problems.append(f"{path}: event {e} missing")
    for f in NAMED_FILES:
        if not exists(f):
            problems.append(f"{f}: the game opens it but it was not generated")
    return problems
