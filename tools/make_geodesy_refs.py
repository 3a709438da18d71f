#!/usr/bin/env python3
"""Writes the golden tables of the geodesy tests (tests/fixtures/geodesy/) from
independent references: PROJ's cs2cs and proj (Debian proj-bin, EPSG data from
proj-data) and GeographicLib's TransverseMercatorProj, ConicProj and GeodSolve
(Debian geographiclib-tools). All on GRS 80. Longitudes in the tables are
degrees, positive WEST (the program's convention); angles of convergence in
degrees; lines starting with "#" are comments.

Usage: tools/make_geodesy_refs.py [support/Zones.txt] [output folder]
"""
import math
import os
import sqlite3
import subprocess
import sys

ZONES = sys.argv[1] if len(sys.argv) > 1 else "support/Zones.txt"
OUT = sys.argv[2] if len(sys.argv) > 2 else "tests/fixtures/geodesy"
DB = "/usr/share/proj/proj.db"
GRS80 = ["-e", "6378137", "1/298.257222101"]


def run(cmd, lines):
    res = subprocess.run(cmd, input="\n".join(lines) + "\n", capture_output=True, text=True,
                         check=True)
    out = [l for l in res.stdout.splitlines() if l.strip()]
    if len(out) != len(lines):
        raise SystemExit(f"{cmd[0]}: {len(out)} lines for {len(lines)}")
    return [l.split() for l in out]


def write(name, header, rows):
    path = os.path.join(OUT, name)
    with open(path, "w") as f:
        for h in header:
            f.write("# " + h + "\n")
        for r in rows:
            f.write(" ".join(r) + "\n")
    print(f"{path}: {len(rows)} rows")


def utm_table():
    """UTM grid values from GeographicLib's transverse Mercator (Krueger series to
    n^6, accurate to nanometres), within 3.5 degrees of the central meridian."""
    rows = []
    lats = [0.0, 0.5, 10, 20, 30, 38.920095833333, 45, 50, 55, 60, 65, 70, 72]
    dlons = [-3.5, -2.75, -1.5, -0.25, 0.0, 0.8, 2.0, 3.0, 3.5]
    for zone_cm_west in (75, 81, 117, 153, 177, 3, 357, 183):
        pts = [(lat, dl) for lat in lats for dl in dlons]
        lon0_east = -zone_cm_west if zone_cm_west <= 180 else 360 - zone_cm_west
        inp = [f"{lat:.12f} {lon0_east + dl:.12f}" for lat, dl in pts]
        out = run(["TransverseMercatorProj", "-l", f"{lon0_east}", "-k", "0.9996", "-p", "10"]
                  + GRS80, inp)
        for (lat, dl), o in zip(pts, out):
            lon_west = zone_cm_west - dl
            x, y, gamma, k = o
            rows.append([f"{lat:.12f}", f"{lon_west:.12f}", f"{zone_cm_west}",
                         f"{float(y):.6f}", f"{500000 + float(x):.6f}", gamma, k])
    write("utm_tm.txt", [
        "UTM (k0 0.9996, false easting 500000, no false northing) on GRS 80",
        "from GeographicLib TransverseMercatorProj",
        "lat_deg lon_deg_west cm_deg_west northing easting convergence_deg scale"], rows)


def utm_clarke_table():
    """UTM on the Clarke 1866 ellipsoid: the meridional arc must follow the
    configured ellipsoid."""
    rows = []
    pts = [(lat, dl) for lat in (0.5, 25, 38.920095833333, 49, 64) for dl in (-3, -1, 0, 2.5)]
    inp = [f"{lat:.12f} {-75 + dl:.12f}" for lat, dl in pts]
    out = run(["TransverseMercatorProj", "-l", "-75", "-k", "0.9996", "-p", "10", "-e",
               "6378206.4", "1/294.978698213898"], inp)
    for (lat, dl), (x, y, gamma, k) in zip(pts, out):
        rows.append([f"{lat:.12f}", f"{75 - dl:.12f}", "75", f"{float(y):.6f}",
                     f"{500000 + float(x):.6f}", gamma, k])
    write("utm_clarke1866.txt", [
        "UTM zone 18 on Clarke 1866 (a 6378206.4, 1/f 294.978698213898)",
        "from GeographicLib TransverseMercatorProj",
        "lat_deg lon_deg_west cm_deg_west northing easting convergence_deg scale"], rows)


def zone_records():
    recs = []
    with open(ZONES, "rb") as f:
        for line in f.read().decode("ascii").split("\r\n"):
            if line:
                recs.append(line)
    return recs


def crs_for_code(cur, code):
    """NAD83 projected CRS (metres) whose FIPS alias carries the zone code, with
    its area of use."""
    rows = cur.execute(
        "select p.code, p.name, p.geodetic_crs_code from projected_crs p join alias_name a "
        "on a.table_name='projected_crs' and a.auth_name=p.auth_name and a.code=p.code "
        "where p.auth_name='EPSG' and p.deprecated=0 and a.alt_name like ? "
        "and p.coordinate_system_code='4499' order by (p.geodetic_crs_code='4269') desc, "
        "(p.geodetic_crs_code='6318') desc",
        (f"%FIPS_{code}",)).fetchall()
    # Only the metre definitions of the current datum (names without foot units).
    for pcode, name, gcode in rows:
        ext = cur.execute(
            "select e.south_lat, e.north_lat, e.west_lon, e.east_lon from usage u join extent e "
            "on e.auth_name=u.extent_auth_name and e.code=u.extent_code "
            "where u.object_table_name='projected_crs' and u.object_auth_name='EPSG' "
            "and u.object_code=?", (pcode,)).fetchone()
        return pcode, gcode, ext
    raise SystemExit(f"no CRS for zone {code}")


def zones_table():
    """Grid values of every zone of the zone file at a 4 x 4 grid of points over
    the zone's area of use, from cs2cs (EPSG definitions); convergence and scale
    from ConicProj (Lambert), TransverseMercatorProj (transverse Mercator) and
    proj -V (oblique Mercator)."""
    db = sqlite3.connect(DB)
    cur = db.cursor()
    rows = []
    for rec in zone_records():
        key, code, ztype = rec[0:5].rstrip(), rec[6:10], rec[224:226]
        pcode, gcode, (s, n, w, e) = crs_for_code(cur, code)
        if w > e:  # area across 180 degrees (Aleutians): the part west of 180 only
            w = -180.0
        pts = []
        for i in range(4):
            for j in range(4):
                lat = s + (n - s) * (0.1 + 0.8 * i / 3)
                lon = w + (e - w) * (0.1 + 0.8 * j / 3)
                pts.append((lat, lon))
        out = run(["cs2cs", "-f", "%.6f", f"EPSG:{gcode}", f"EPSG:{pcode}"],
                  [f"{lat:.10f} {lon:.10f}" for lat, lon in pts])
        if ztype == "LC":
            p1, p2 = dm(rec[44:49]), dm(rec[50:55])
            lon0 = -dm(rec[11:17])
            fac = run(["ConicProj", "-c", f"{p1:.12f}", f"{p2:.12f}", "-l", f"{lon0:.12f}",
                       "-p", "12"] + GRS80, [f"{lat:.10f} {lon:.10f}" for lat, lon in pts])
            facs = [(f[2], f[3]) for f in fac]
        elif ztype == "TM":
            sden = float(rec[18:30])
            k0 = (sden - 1) / sden
            lon0 = -(float(rec[100:103]) + float(rec[104:106]) / 60)
            fac = run(["TransverseMercatorProj", "-l", f"{lon0:.12f}", "-k", f"{k0:.15f}",
                       "-p", "12"] + GRS80, [f"{lat:.10f} {lon:.10f}" for lat, lon in pts])
            facs = [(f[2], f[3]) for f in fac]
        else:
            projstr = subprocess.run(["projinfo", "-o", "PROJ", "-q", f"EPSG:{pcode}"],
                                     capture_output=True, text=True, check=True).stdout
            args = [a for a in projstr.split() if not a.startswith(("+type", "+towgs84",
                                                                    "+no_defs"))]
            facs = [proj_factors(args, lat, lon) for lat, lon in pts]
        for (lat, lon), o, (gamma, k) in zip(pts, out, facs):
            east, north = o[0], o[1]
            rows.append([key.replace(" ", "_"), code, ztype, f"{lat:.10f}", f"{-lon:.10f}",
                         north, east, gamma, k])
    write("zones_cs2cs.txt", [
        "every zone of support/Zones.txt at sample points of its area of use",
        "northing/easting from PROJ cs2cs with the zone's EPSG CRS (NAD83, metres);",
        "convergence/scale from GeographicLib ConicProj / TransverseMercatorProj, proj -V",
        "key(_ for blank) code type lat_deg lon_deg_west northing easting convergence_deg scale"],
        rows)


def dm(text):
    d, m = text.strip().split(":")
    return int(d) + int(m) / 60


def proj_factors(args, lat, lon):
    res = subprocess.run(["proj", "-V"] + args, input=f"{lon:.10f} {lat:.10f}\n",
                         capture_output=True, text=True, check=True).stdout
    gamma = k = None
    for line in res.splitlines():
        if line.startswith("Convergence"):
            gamma = line.split("[")[1].split("]")[0].strip()
        if line.startswith("Parallel scale"):
            k = line.split(":")[1].split("(")[0].strip()
    return gamma, k


def geodesic_table():
    """Short lines (1 m to 1 km) from GeodSolve (direct); the same pairs serve the
    inverse (azimuth 2 -> 1 = azimuth at point 2 + 180)."""
    starts = [(0.0, 77.0), (12.5, 100.25), (38.920095833333, 77.041666666667), (45.0, 0.0),
              (60.25, 150.5), (71.0, 156.75), (-33.9, -18.4)]
    azis = [0.0, 37.5, 90.0, 123.456, 180.0, 225.0, 270.0, 301.0]
    dists = [1.0, 25.0, 150.0, 499.9, 1000.0]
    inp, meta = [], []
    for lat, lonw in starts:
        for az in azis:
            for s in dists:
                inp.append(f"{lat:.12f} {-lonw:.12f} {az:.12f} {s:.6f}")
                meta.append((lat, lonw, az, s))
    out = run(["GeodSolve", "-f", "-p", "12"] + GRS80, inp)
    rows = []
    for (lat, lonw, az, s), o in zip(meta, out):
        lat2, lon2e, azi2 = float(o[3]), float(o[4]), float(o[5])
        back = (azi2 + 180.0) % 360.0
        rows.append([f"{lat:.12f}", f"{lonw:.12f}", f"{az:.12f}", f"{s:.6f}", f"{lat2:.14f}",
                     f"{-lon2e:.14f}", f"{back:.12f}"])
    write("geodesic_short.txt", [
        "geodesics on GRS 80 from GeographicLib GeodSolve",
        "lat1 lon1_west azimuth12_deg distance_m lat2 lon2_west azimuth21_deg"], rows)


def xyz_table():
    pts = [(0, 0, 0), (0, 90, 0), (38.920095833333, 77.041666666667, 123.456),
           (-33.9, -18.4, 1500.0), (89.9, 10.0, -50.0), (60.0, 200.0, 8848.0),
           (45.0, 0.0, 0.0), (12.0, 300.0, -20.0)]
    out = run(["cs2cs", "-f", "%.6f", "+proj=longlat", "+ellps=GRS80", "+to", "+proj=geocent",
               "+ellps=GRS80"], [f"{-lw:.12f} {lat:.12f} {h:.6f}" for lat, lw, h in pts])
    rows = []
    for (lat, lw, h), o in zip(pts, out):
        # Longitudes are given west-positive, so the program's Y is minus the
        # east-positive Y of the usual convention.
        rows.append([f"{lat:.12f}", f"{lw:.12f}", f"{h:.6f}", o[0], f"{-float(o[1]):.6f}", o[2]])
    write("xyz.txt", [
        "Cartesian coordinates on GRS 80 from PROJ cs2cs (+proj=geocent);",
        "Y negated: the program's Y is positive toward 90 degrees west",
        "lat_deg lon_deg_west height_m X Y_west Z"], rows)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    utm_table()
    utm_clarke_table()
    zones_table()
    geodesic_table()
    xyz_table()
