#!/usr/bin/env python3
"""Writes support/Zones.txt: one fixed-column zone record per state plane zone of
the North American Datum of 1983, from the EPSG dataset in PROJ's database
(/usr/share/proj/proj.db, Debian package proj-data).

Development-time tool only; the program reads the generated file and never PROJ.

Usage: tools/make_zones.py [proj.db] [output]

Record layout (columns 1-based), one line per zone, CR LF line ends:
  all:  1-5 key, 7-10 zone code, 221-223 unit text, 225-226 type
  LC:   12-17 central meridian DDD:MM (west positive), 19-30 false easting,
        32-43 northing of the base parallel, 45-49 / 51-55 standard parallels
        DD:MM (southern first), 57-61 base parallel DD:MM
  TM:   12-17 central meridian DDD:MM (for reading only), 19-30 scale
        denominator S (k0 = (S - 1) / S), 32-44 false northing, 46-58 So = k0 times
        the meridional arc of the origin latitude, 60-71 false easting,
        93-97 origin latitude DD:MM (for reading only), 101-106 central meridian
        DDD:MM
  OM:   19-32 B, 34-47 C, 49-61 A, 63-77 D, 79-92 F, 94-107 G, 123-135 Nc,
        137-148 Ec, 150-167 alpha (radians)
"""
import math
import re
import sqlite3
import sys

DB = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/proj/proj.db"
OUT = sys.argv[2] if len(sys.argv) > 2 else "support/Zones.txt"

# GRS 80, the ellipsoid of the datum.
A = 6378137.0
F = 1 / 298.257222101
E2 = F * (2 - F)
E = math.sqrt(E2)

# Meridional arc series with the fixed GRS 80 coefficients the transverse
# Mercator routine uses; So comes from the same series so that the origin
# latitude maps exactly to the false northing.
ARC_R = 6367449.14577
U0, U2, U4, U6 = -0.005048250776, 0.000021259204, -0.000000111423, 0.000000000626

# Longitude of origin of the oblique Mercator zone, fixed in the program.
OM_LON0_WEST = 101.51383956

STATES = {
    "Alabama": "AL", "Alaska": "AK", "Arizona": "AZ", "Arkansas": "AR", "California": "CA",
    "Colorado": "CO", "Connecticut": "CT", "Delaware": "DE", "Florida": "FL", "Georgia": "GA",
    "Hawaii": "HI", "Idaho": "ID", "Illinois": "IL", "Indiana": "IN", "Iowa": "IA",
    "Kansas": "KS", "Kentucky": "KY", "Louisiana": "LA", "Maine": "ME", "Maryland": "MD",
    "Massachusetts": "MA", "Michigan": "MI", "Minnesota": "MN", "Mississippi": "MS",
    "Missouri": "MO", "Montana": "MT", "Nebraska": "NE", "Nevada": "NV",
    "New Hampshire": "NH", "New Jersey": "NJ", "New Mexico": "NM", "New York": "NY",
    "North Carolina": "NC", "North Dakota": "ND", "Ohio": "OH", "Oklahoma": "OK",
    "Oregon": "OR", "Pennsylvania": "PA", "Puerto Rico & Virgin Islands": "PR",
    "Rhode Island": "RI", "South Carolina": "SC", "South Dakota": "SD", "Tennessee": "TN",
    "Texas": "TX", "Utah": "UT", "Vermont": "VT", "Virginia": "VA", "Washington": "WA",
    "West Virginia": "WV", "Wisconsin": "WI", "Wyoming": "WY",
}
SUFFIX = {
    "": "", "Single": "", "East": "E", "West": "W", "North": "N", "South": "S", "Central": "C",
    "North Central": "NC", "South Central": "SC", "East Central": "EC", "West Central": "WC",
    "Long Island": "LI", "Mainland": "M", "Island": "I", "Offshore": "O",
}
# States whose law defines the zones in the international foot.
INTL_FOOT = {"AZ", "MI", "MT", "ND", "OR", "SC"}


def dms(value, uom):
    """Degrees from an EPSG angle value: unit 9110 is sexagesimal DDD.MMSS."""
    if uom == 9102:
        return value
    if uom != 9110:
        raise ValueError(f"angle unit {uom}")
    sign = -1 if value < 0 else 1
    text = f"{abs(value):.10f}"
    deg, frac = text.split(".")
    frac = (frac + "0000")[:10]
    minutes = int(frac[0:2])
    seconds = float(frac[2:4] + "." + frac[4:])
    return sign * (int(deg) + minutes / 60 + seconds / 3600)


def dm_text(deg, width):
    """DD:MM / DDD:MM text of a whole-minute angle."""
    total = round(abs(deg) * 60)
    if abs(total - abs(deg) * 60) > 1e-6:
        raise ValueError(f"angle {deg} is not whole minutes")
    d, m = divmod(total, 60)
    return f"{d:0{width - 3}d}:{m:02d}"


def num(value, width, max_dec):
    """Fixed decimals, as many as fit the width (at most max_dec)."""
    for dec in range(max_dec, -1, -1):
        t = f"{value:.{dec}f}"
        if len(t) <= width:
            return t.rjust(width)
    raise ValueError(f"{value} does not fit {width} columns")


def place(line, col, text):
    """Writes text at 1-based column col of the list of characters line."""
    for i, ch in enumerate(text):
        line[col - 1 + i] = ch


def arc(phi):
    c, s = math.cos(phi), math.sin(phi)
    return ARC_R * (phi + s * c * (U0 + U2 * c**2 + U4 * c**4 + U6 * c**6))


def oblique_constants(p):
    """Hotine oblique Mercator (EPSG method 9812, natural origin) in the form
    the program evaluates: B, C = ln H, A = A'/B, D = sin g0, F = cos g0, G = A'/a."""
    phic = math.radians(dms(*p[8811]))
    lonc_east = math.radians(dms(*p[8812]))
    alphac = math.radians(dms(*p[8813]))
    gammac = math.radians(dms(*p[8814]))
    kc = p[8815][0]
    sc = math.sin(phic)
    b = math.sqrt(1 + E2 * math.cos(phic) ** 4 / (1 - E2))
    a_ = A * b * kc * math.sqrt(1 - E2) / (1 - E2 * sc * sc)
    t0 = math.tan(math.pi / 4 - phic / 2) / ((1 - E * sc) / (1 + E * sc)) ** (E / 2)
    d = b * math.sqrt(1 - E2) / (math.cos(phic) * math.sqrt(1 - E2 * sc * sc))
    f = d + math.copysign(math.sqrt(max(d * d - 1, 0.0)), phic)
    h = f * t0**b
    g = (f - 1 / f) / 2
    gamma0 = math.asin(math.sin(alphac) / d)
    lon0_east = lonc_east - math.asin(g * math.tan(gamma0)) / b
    if gammac > math.pi:
        gammac -= 2 * math.pi
    om = {
        "B": b, "C": math.log(h), "A": a_ / b, "D": math.sin(gamma0), "F": math.cos(gamma0),
        "G": a_ / A, "Nc": p[8807][0], "Ec": p[8806][0], "alpha": gammac,
        "lon0_west": -math.degrees(lon0_east),
    }
    # The record keeps the zone's own false northing and easting. The program
    # takes the longitude of origin as the fixed 101.51383956 degrees west, a few
    # 1e-9 degrees off the exact one; over the zone that moves grid values by
    # less than half a millimetre (checked against cs2cs by the tests).
    return om


def main():
    db = sqlite3.connect(DB)
    cur = db.cursor()
    cols = [r[1] for r in cur.execute("pragma table_info(conversion)")]
    rows = cur.execute(
        "select * from conversion where auth_name='EPSG' and code between 10131 and 15303 "
        "and name like 'SPCS83 % (meters)' and deprecated=0 order by code").fetchall()
    records = []
    for row in rows:
        d = dict(zip(cols, row))
        conv = d["code"]
        p = {}
        for i in range(1, 8):
            if d.get(f"param{i}_code") is not None:
                p[d[f"param{i}_code"]] = (d[f"param{i}_value"], d[f"param{i}_uom_code"])
        # The zone code is in the FIPS alias of a projected CRS on this conversion.
        crs = cur.execute(
            "select code, name from projected_crs where conversion_auth_name='EPSG' "
            "and cast(conversion_code as int)=? and deprecated=0", (conv,)).fetchall()
        fips = set()
        for code, _ in crs:
            for (alias,) in cur.execute(
                    "select alt_name from alias_name where table_name='projected_crs' "
                    "and auth_name='EPSG' and code=?", (code,)):
                m = re.search(r"FIPS_(\d{4})", alias)
                if m:
                    fips.add(m.group(1))
        if len(fips) != 1:
            raise SystemExit(f"conversion {conv}: zone code {fips}")
        zcode = fips.pop()

        label = d["name"][len("SPCS83 "):-len(" (meters)")]
        m = re.fullmatch(r"(.+) zone (\d+)", label)
        if m:
            state_part, suffix = m.group(1), m.group(2)
        else:
            m = re.fullmatch(r"(.+?) ?(?:[Zz]one)", label)
            if not m:
                raise SystemExit(f"name {d['name']}")
            state_part, suffix = m.group(1), None
        state = None
        for full in sorted(STATES, key=len, reverse=True):
            if state_part == full or state_part.startswith(full + " "):
                state = STATES[full]
                if suffix is None:
                    suffix = SUFFIX[state_part[len(full):].strip()]
                break
        if state is None:
            raise SystemExit(f"state of {d['name']}")
        key = (state + " " + suffix).strip() if suffix else state
        if len(key) > 5:
            raise SystemExit(f"key {key}")
        unit = "iFT" if state in INTL_FOOT else us_foot_text(cur, crs)

        line = [" "] * 226
        place(line, 1, key.ljust(5))
        place(line, 7, zcode)
        method = d["method_code"]
        if method == 9802:  # Lambert conformal conic, two standard parallels
            lon0 = -dms(*p[8822])
            p1, p2 = dms(*p[8823]), dms(*p[8824])
            south, north = min(p1, p2), max(p1, p2)
            place(line, 12, dm_text(lon0, 6))
            place(line, 19, num(p[8826][0], 12, 4))
            place(line, 32, num(p[8827][0], 12, 4))
            place(line, 45, dm_text(south, 5))
            place(line, 51, dm_text(north, 5))
            place(line, 57, dm_text(dms(*p[8821]), 5))
            ztype = "LC"
        elif method == 9807:  # transverse Mercator
            lat0 = dms(*p[8801])
            lon0 = -dms(*p[8802])
            k0 = p[8805][0]
            if k0 == 1.0:
                s_den = "1E+16"  # (S - 1) / S is exactly 1 in double precision
                k0_used = 1.0
            else:
                s = round(1 / (1 - k0))
                if abs((s - 1) / s - k0) > 5e-9:
                    raise SystemExit(f"{key}: k0 {k0} is not 1 - 1/S")
                s_den, k0_used = f"{s:.4f}", (s - 1) / s
            so = k0_used * arc(math.radians(lat0))
            place(line, 12, dm_text(lon0, 6))
            place(line, 19, s_den.rjust(12))
            place(line, 32, num(p[8807][0], 13, 4))
            place(line, 46, num(so, 13, 5))
            place(line, 60, num(p[8806][0], 12, 4))
            place(line, 93, dm_text(lat0, 5))
            place(line, 101, dm_text(lon0, 6))
            ztype = "TM"
        elif method == 9812:  # Hotine oblique Mercator, natural origin
            om = oblique_constants(p)
            if abs(om["lon0_west"] - OM_LON0_WEST) > 5e-8:
                raise SystemExit(f"{key}: longitude of origin {om['lon0_west']}")
            place(line, 19, f"{om['B']:14.12f}")
            place(line, 34, f"{om['C']:14.11f}")
            place(line, 49, num(om["A"], 13, 6))
            place(line, 63, f"{om['D']:15.12f}")
            place(line, 79, f"{om['F']:14.12f}")
            place(line, 94, f"{om['G']:14.12f}")
            place(line, 123, num(om["Nc"], 13, 4))
            place(line, 137, num(om["Ec"], 12, 4))
            place(line, 150, f"{om['alpha']:18.15f}")
            ztype = "OM"
        else:
            raise SystemExit(f"method {method}")
        place(line, 221, unit.ljust(3))
        place(line, 225, ztype)
        records.append((int(zcode), key, "".join(line)))

    records.sort()
    keys = [k for _, k, _ in records]
    codes = [c for c, _, _ in records]
    if len(set(keys)) != len(keys) or len(set(codes)) != len(codes):
        raise SystemExit("keys or codes not unique")
    with open(OUT, "wb") as f:
        for _, _, line in records:
            f.write(line.encode("ascii") + b"\r\n")
    kinds = {}
    for _, _, line in records:
        kinds[line[224:226]] = kinds.get(line[224:226], 0) + 1
    print(f"{OUT}: {len(records)} zones {kinds}")


def us_foot_text(cur, crs):
    """"sFT" when the zone has a definition in US survey feet, else blank (metres)."""
    for _, name in crs:
        if " / " not in name:
            continue
        zone_name = name.split(" / ", 1)[1]
        n = cur.execute(
            "select count(*) from projected_crs where name like ? and deprecated=0",
            (f"NAD83% / {zone_name} (ftUS)",)).fetchone()[0]
        if n:
            return "sFT"
    return ""


if __name__ == "__main__":
    main()
