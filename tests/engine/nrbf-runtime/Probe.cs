// Writes the streams that tests/support/NrbfRuntimeVectors.h holds, with the runtime's own
// BinaryFormatter, so the tests compare the engine's reader and writer with real output.
// scripts/nrbf-runtime-vectors compiles this as Assembly-CSharp.exe (the library name a game records)
// and regenerates the header. "read FILE [OUT]" loads a stream (such as one the engine wrote), prints
// what it holds and optionally writes it again.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable] public enum Kind { None = 0, Ice = 1400, Fire = 1450 }
[Serializable] public class Pos { public int x; public int y; }
[Serializable] public class Hero { public Kind id; public bool unlocked; public int level; }
[Serializable] public class Squad { public List<Kind> ids = new List<Kind>(); public List<Pos> slots = new List<Pos>(); }
[Serializable] public class Save {
    public Dictionary<Kind, int> items = new Dictionary<Kind, int>();
    public List<Hero> heroes = new List<Hero>();
    public bool flag;
    public string name;
    public float speed;
    public Dictionary<int, int> wins = new Dictionary<int, int>();
    public Squad squad = new Squad();
    public List<int> tuts = new List<int>();
    public Kind current;
    public int count;
}

public static class Probe {
    static void Dump(object o, string path) {
        using (var f = File.Create(path)) new BinaryFormatter().Serialize(f, o);
    }
    public static void Main(string[] args) {
        if (args[0] == "write") {
            var s = new Save();
            s.items[Kind.Fire] = 512; s.items[Kind.Ice] = 3;
            s.heroes.Add(new Hero { id = Kind.Ice, unlocked = true, level = 2 });
            s.heroes.Add(new Hero { id = Kind.Fire, unlocked = false, level = 0 });
            s.flag = true; s.name = "Lan"; s.speed = 1.5f; s.count = -1; s.current = Kind.Fire;
            s.squad.ids.Add(Kind.Fire); s.squad.slots.Add(new Pos { x = 4, y = 0 });
            s.squad.ids.Add(Kind.Ice); s.squad.slots.Add(new Pos { x = 2, y = 0 });
            s.tuts.Add(7); s.tuts.Add(7);
            Dump(s, args[1]);
            var big = new Dictionary<int, int>();
            for (int i = 0; i < 40; i++) big[i] = i * 3;
            Dump(big, args[1] + ".dict40");
            var tags = new List<string> { "a", null, "a" };
            Dump(tags, args[1] + ".strings");
            var hl = new List<Hero>(); for (int i = 0; i < 5; i++) hl.Add(new Hero());
            hl.Add(null); hl.Add(null);
            Dump(hl, args[1] + ".heroes");
            var removed = new Dictionary<int, int>(); removed[1] = 1; removed.Remove(1);
            Dump(removed, args[1] + ".removed");
            Dump(new Dictionary<string, string>{{"a","b"}}, args[1] + ".strdict");
        } else {
            object o;
            using (var f = File.OpenRead(args[1])) o = new BinaryFormatter().Deserialize(f);
            Console.WriteLine(o.GetType().FullName);
            var s = o as Save;
            if (s != null) {
                foreach (var kv in s.items) Console.WriteLine("item " + kv.Key + "=" + kv.Value);
                foreach (var h in s.heroes) Console.WriteLine("hero " + h.id + " " + h.unlocked + " " + h.level);
                Console.WriteLine("flag " + s.flag + " name " + s.name + " speed " + s.speed + " count " + s.count + " current " + s.current);
                foreach (var kv in s.wins) Console.WriteLine("win " + kv.Key + "=" + kv.Value);
                for (int i = 0; i < s.squad.ids.Count; i++) Console.WriteLine("squad " + s.squad.ids[i] + " " + s.squad.slots[i].x + "," + s.squad.slots[i].y);
                foreach (var t in s.tuts) Console.WriteLine("tut " + t);
                s.items[Kind.None] = 1; // a live dictionary must still work after loading
            }
            if (args.Length > 2) Dump(o, args[2]);
        }
    }
}
