#!/usr/bin/env python3
"""Writes the start-up weather package's terms file: the festivals and the 24 solar terms of the
given years, festivals first so that they win where both fall on one date. The file is in the
GBK code page, as the module reads the package's texts in the system's code page.

Usage: make_weather_terms.py OUTPUT FIRST_YEAR LAST_YEAR (needs the lunardate package).
"""
import datetime
import math
import sys
from xml.sax.saxutils import quoteattr

from lunardate import LunarDate

TERMS = [
    ("小寒", "天寒渐深，注意保暖"), ("大寒", "一年中最冷的时节"), ("立春", "春天从今天开始"),
    ("雨水", "降雨渐多，春意渐浓"), ("惊蛰", "春雷始鸣，万物复苏"), ("春分", "昼夜平分，春光正好"),
    ("清明", "气清景明，踏青时节"), ("谷雨", "雨生百谷，春将尽"), ("立夏", "夏天从今天开始"),
    ("小满", "麦粒渐满，雨水增多"), ("芒种", "忙收忙种的时节"), ("夏至", "一年中白昼最长的一天"),
    ("小暑", "天气渐热，注意防暑"), ("大暑", "一年中最热的时节"), ("立秋", "秋天从今天开始"),
    ("处暑", "暑气渐消，早晚转凉"), ("白露", "露凝而白，秋意渐浓"), ("秋分", "昼夜平分，秋高气爽"),
    ("寒露", "露气寒冷，添衣保暖"), ("霜降", "天气渐冷，初霜将至"), ("立冬", "冬天从今天开始"),
    ("小雪", "气温下降，开始降雪"), ("大雪", "降雪渐多，注意出行"), ("冬至", "一年中白昼最短的一天"),
]

GREGORIAN_FESTIVALS = [((1, 1), "元旦", "新年快乐"), ((5, 1), "劳动节", "劳动节快乐"), ((10, 1), "国庆节", "国庆节快乐")]

LUNAR_FESTIVALS = [((1, 1), "春节", "新春快乐"), ((1, 15), "元宵节", "元宵节快乐"), ((5, 5), "端午节", "端午安康"),
                   ((7, 7), "七夕", "七夕快乐"), ((8, 15), "中秋节", "中秋快乐"), ((9, 9), "重阳节", "重阳安康"),
                   ((12, 8), "腊八节", "腊八节快乐")]


def day_of_year(date):
    return date.timetuple().tm_yday


def solar_term_days(year):
    """The dates of the 24 terms by the approximation the module uses."""
    days = []
    for k in range(24):
        x = 365.242 * (year - 1900) + 6.2 + 15.22 * k - 1.9 * math.sin(0.262 * k)
        n = math.trunc(x) - 365 * (year - 1900) - ((year - 1) // 4 - 475)
        days.append(datetime.date(year, 1, 1) + datetime.timedelta(days=n - 1))
    return days


def element(date, name, text, kind, lunar):
    return "  <term date=%s name=%s text=%s link=\"\" type=\"%d\" islunar=\"%d\"/>" % (
        quoteattr(date.isoformat()), quoteattr(name), quoteattr(text), kind, lunar)


def main():
    output, first, last = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    festivals, terms = [], []
    for year in range(first, last + 1):
        eve = LunarDate(year, 1, 1).toSolarDate() - datetime.timedelta(days=1)
        festivals.append(element(eve, "除夕", "辞旧迎新，阖家团圆", 2, 1))
        for (month, day), name, text in LUNAR_FESTIVALS:
            festivals.append(element(LunarDate(year, month, day).toSolarDate(), name, text, 2, 1))
        for (month, day), name, text in GREGORIAN_FESTIVALS:
            festivals.append(element(datetime.date(year, month, day), name, text, 2, 0))
        for date, (name, text) in zip(solar_term_days(year), TERMS):
            terms.append(element(date, name, text, 1, 0))
    lines = ["<?xml version=\"1.0\" encoding=\"gb2312\"?>", "<terms version=\"1\" importance=\"0\">"]
    lines += sorted(festivals) + sorted(terms) + ["</terms>", ""]
    with open(output, "wb") as f:
        f.write("\r\n".join(lines).encode("gbk"))


if __name__ == "__main__":
    main()
