// The audio class's bookkeeping, apart from the Android players: which file has which
// loaded sound, and the ids the game holds for its effects. SoundPool loads asynchronously,
// so an effect played before its sound is loaded is kept pending and started when the load
// completes; the game gets an id of ours at once, which maps to the player's stream once
// there is one, so that stopping it works in every case. Plain Java, checked on the JVM.
package org.pylonfw.cpp;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.Iterator;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

public final class SoundBook {
    // Where the game's content is mounted when it is read from the APK's assets.
    public static final String ASSET_MOUNT = "/android_asset/";

    // The asset name of a path under the mount ("res/x.mp3"), or null for a plain file.
    public static String assetName(String path) {
        if (path == null || !path.startsWith(ASSET_MOUNT)) return null;
        String name = path.substring(ASSET_MOUNT.length());
        return name.isEmpty() ? null : name;
    }

    // An effect asked for before its sound was loaded.
    public static final class Pending {
        public final int id;
        public final int sound;
        public final boolean loop;
        public final float rate, left, right;

        Pending(int id, int sound, boolean loop, float rate, float left, float right) {
            this.id = id;
            this.sound = sound;
            this.loop = loop;
            this.rate = rate;
            this.left = left;
            this.right = right;
        }
    }

    private final Map<String, Integer> soundByPath = new HashMap<>();
    private final Map<Integer, Boolean> loaded = new HashMap<>();
    // Only the latest streams: the player itself keeps no more than a few alive, and the
    // game stops only recent ones, so older entries would only pile up.
    static final int KEPT_STREAMS = 64;
    private final Map<Integer, Integer> streamById = new LinkedHashMap<Integer, Integer>() {
        private static final long serialVersionUID = 1L;

        @Override
        protected boolean removeEldestEntry(Map.Entry<Integer, Integer> eldest) {
            return size() > KEPT_STREAMS;
        }
    };
    private final List<Pending> pending = new ArrayList<>();
    // Loaded effects kept back while the app is away (see hold).
    private final List<Pending> held = new ArrayList<>();
    private int nextId = 1;

    public synchronized Integer sound(String path) { return soundByPath.get(path); }

    public synchronized void added(String path, int sound) {
        soundByPath.put(path, sound);
        loaded.put(sound, false);
    }

    // The sound of a removed path, or null.
    public synchronized Integer removed(String path) {
        Integer sound = soundByPath.remove(path);
        if (sound != null) {
            loaded.remove(sound);
            for (Iterator<Pending> it = pending.iterator(); it.hasNext();)
                if (it.next().sound == sound) it.remove();
            for (Iterator<Pending> it = held.iterator(); it.hasNext();)
                if (it.next().sound == sound) it.remove();
        }
        return sound;
    }

    public synchronized boolean isLoaded(int sound) { return Boolean.TRUE.equals(loaded.get(sound)); }

    // A load finished: the effects waiting for it (to be started now), or none when it failed.
    public synchronized List<Pending> loadDone(int sound, boolean ok) {
        List<Pending> ready = new ArrayList<>();
        if (!loaded.containsKey(sound)) return ready;
        loaded.put(sound, ok);
        for (Iterator<Pending> it = pending.iterator(); it.hasNext();) {
            Pending p = it.next();
            if (p.sound != sound) continue;
            it.remove();
            if (ok) ready.add(p);
        }
        return ready;
    }

    // A new id for the game; never 0 (0 means "nothing played") nor negative.
    public synchronized int newId() {
        int id = nextId;
        nextId = nextId == Integer.MAX_VALUE ? 1 : nextId + 1;
        return id;
    }

    public synchronized int waitForLoad(int sound, boolean loop, float rate, float left, float right) {
        int id = newId();
        pending.add(new Pending(id, sound, loop, rate, left, right));
        return id;
    }

    // A loaded effect that may not start yet (the app is away); stop() still cancels it.
    public synchronized void hold(Pending p) { held.add(p); }

    // The effects held back, to be started now (then forgotten).
    public synchronized List<Pending> takeHeld() {
        List<Pending> out = new ArrayList<>(held);
        held.clear();
        return out;
    }

    public synchronized void started(int id, int stream) {
        if (stream != 0) streamById.put(id, stream);
    }

    // The stream of an id (then forgotten), or 0; a pending effect is cancelled instead.
    public synchronized int stop(int id) {
        for (Iterator<Pending> it = pending.iterator(); it.hasNext();)
            if (it.next().id == id) it.remove();
        for (Iterator<Pending> it = held.iterator(); it.hasNext();)
            if (it.next().id == id) it.remove();
        Integer stream = streamById.remove(id);
        return stream == null ? 0 : stream;
    }

    // Every stream started (then forgotten), and no effect left pending.
    public synchronized List<Integer> stopAll() {
        List<Integer> streams = new ArrayList<>(streamById.values());
        streamById.clear();
        pending.clear();
        held.clear();
        return streams;
    }
}
